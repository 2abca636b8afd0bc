#include "options.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "thousandths.h"

namespace cutopt {

const char* const usage_text =
    "Usage: cutopt [OPTION]... FILE\n"
    "Plan the cuts of a data file with the fewest stock lengths, and prove it.\n"
    "\n"
    "By default FILE is a standard-length file (the standard length, then count,length lines);\n"
    "a FILE whose name ends in .csv is a CSV job file (named pieces and stock kinds).\n"
    "FILE - reads the job from standard input (a CSV job is known by its header).\n"
    "\n"
    "      --remnants        FILE is a remnant file (kerf, remnants, pieces): place the most piece\n"
    "                          length, cutting into the least remnant length\n"
    "      --kerf=K          every piece takes its length plus K (standard-length and CSV job\n"
    "                          files; default 0)\n"
    "      --trim=T          cut T off each end of every stock length before any piece (default 0)\n"
    "      --keep=L          a drop of at least L is an offcut kept for later, not waste; among\n"
    "                          the best plans, keep the most offcut length in the fewest offcuts\n"
    "      --buy=L[@PRICE]   a stock length L to buy, as many as needed, at PRICE each (default:\n"
    "                          L itself); may be given more than once. Every piece a length to\n"
    "                          buy can hold is cut, at the least price in all\n"
    "      --format=FORMAT   text (default), csv, json or svg\n"
    "  -o, --output=FILE     write the plan to FILE instead of standard output, in the format\n"
    "                          its extension names (.txt, .csv, .json, .svg) unless --format\n"
    "                          says; may be given more than once, every file from one plan\n"
    "      --time-limit=S    stop searching after S seconds (default 10) and print the best plan\n"
    "                          found with its gap to the bound\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status: 0 a plan was printed, 1 a data file error, 2 a usage error.\n";

namespace {

std::optional<Format> format_named(std::string_view name) {
    if (name == "text" || name == "txt") return Format::text;
    if (name == "csv") return Format::csv;
    if (name == "json") return Format::json;
    if (name == "svg") return Format::svg;
    return std::nullopt;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::uint64_t> length_value(std::string_view text) {
    const sawplan::LengthScan scan = sawplan::scan_length(text);
    if (scan.error != sawplan::LengthError::none || scan.end != text.size()) return std::nullopt;
    return scan.thousandths;
}

std::optional<double> seconds_value(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

class Parser {
public:
    explicit Parser(std::span<const std::string> arguments) : arguments_(arguments) {}

    std::variant<Options, UsageError> run() {
        std::vector<std::string> files;
        bool options_ended = false;
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string& word = arguments_[next_++];
            if (options_ended || word == "-" || word.empty() || word[0] != '-') {
                files.push_back(word);
            } else if (word == "--") {
                options_ended = true;
            } else if (auto error = option(word)) {
                return *error;
            }
        }
        if (options_.help || options_.version) return options_;
        if (files.size() != 1) return UsageError{files.empty() ? "missing FILE" : "more than one FILE"};
        if (kerf_given_ && options_.remnants) return UsageError{"--kerf is for standard-length files: a remnant file gives its own kerf"};
        options_.file = files.front();
        if (options_.remnants && is_csv_job(options_.file)) return UsageError{"--remnants is for remnant files, not CSV job files"};
        return options_;
    }

private:
    // The value of an option: behind "=", or the next argument.
    std::optional<std::string> value(std::string_view name, std::optional<std::string> attached) {
        if (attached) return attached;
        if (next_ < arguments_.size()) return arguments_[next_++];
        error_ = UsageError{"option '" + std::string(name) + "' requires an argument"};
        return std::nullopt;
    }

    std::optional<UsageError> option(const std::string& word) {
        std::string name = word;
        std::optional<std::string> attached;
        if (word.rfind("--", 0) == 0) {
            if (const auto eq = word.find('='); eq != std::string::npos) {
                name = word.substr(0, eq);
                attached = word.substr(eq + 1);
            }
        } else {  // short options: only -o, with its value attached or next
            name = word.substr(0, 2);
            if (word.size() > 2) attached = word.substr(2);
            if (name != "-o") return UsageError{"invalid option -- '" + word.substr(1, 1) + "'"};
        }
        const bool takes_value = name == "--kerf" || name == "--trim" || name == "--keep" || name == "--buy" || name == "--format" || name == "--output" ||
                                 name == "-o" || name == "--time-limit";
        if (!takes_value && attached) return UsageError{"option '" + name + "' doesn't allow an argument"};
        if (!takes_value) return flag(name);
        const auto text = value(name, attached);
        if (!text) return error_;
        return valued(name, *text);
    }

    std::optional<UsageError> flag(const std::string& name) {
        if (name == "--remnants") options_.remnants = true;
        else if (name == "--help") options_.help = true;
        else if (name == "--version") options_.version = true;
        else return UsageError{"unrecognized option '" + name + "'"};
        return std::nullopt;
    }

    std::optional<UsageError> valued(const std::string& name, const std::string& text) {
        const auto invalid = [&] { return UsageError{"invalid value '" + text + "' for " + name}; };
        if (name == "--kerf") {
            const auto kerf = length_value(text);
            if (!kerf) return invalid();
            options_.kerf = *kerf;
            kerf_given_ = true;
        } else if (name == "--trim") {
            const auto trim = length_value(text);
            if (!trim) return invalid();
            options_.trim = *trim;
        } else if (name == "--keep") {
            options_.keep = length_value(text);
            if (!options_.keep || *options_.keep == 0) return invalid();
        } else if (name == "--buy") {
            const auto at = text.find('@');
            const auto length = length_value(std::string_view(text).substr(0, at));
            if (!length || *length == 0) return invalid();
            Buy buy{*length, std::nullopt};
            if (at != std::string::npos) {
                buy.price = length_value(std::string_view(text).substr(at + 1));
                if (!buy.price) return invalid();
            }
            options_.buys.push_back(buy);
        } else if (name == "--format") {
            const auto format = format_named(text);
            if (!format) return invalid();
            options_.format = *format;
            options_.format_given = true;
        } else if (name == "--time-limit") {
            const auto seconds = seconds_value(text);
            if (!seconds) return invalid();
            options_.time_limit = *seconds;
        } else {
            if (text.empty()) return invalid();
            if (std::ranges::find(options_.outputs, text) != options_.outputs.end()) {
                return UsageError{"the output file " + text + " is given twice"};
            }
            options_.outputs.push_back(text);
        }
        return std::nullopt;
    }

    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    Options options_;
    bool kerf_given_ = false;
    std::optional<UsageError> error_;
};

}  // namespace

bool is_csv_job(const std::string& file) {
    return file.size() >= 4 && lower(file.substr(file.size() - 4)) == ".csv";
}

Format output_format(const Options& options, const std::string& output) {
    if (options.format_given) return options.format;
    const std::size_t dot = output.rfind('.');
    const std::size_t slash = output.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::text;
    return format_named(lower(output.substr(dot + 1))).value_or(Format::text);
}

std::variant<Options, UsageError> parse_options(std::span<const std::string> arguments) {
    return Parser(arguments).run();
}

}  // namespace cutopt
