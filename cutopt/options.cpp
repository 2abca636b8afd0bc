#include "options.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>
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
    "      --format=FORMAT   text (default), csv, json, svg or html (a shop sheet to print)\n"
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
    if (name == "html" || name == "htm") return Format::html;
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
    if (text.starts_with('+')) text.remove_prefix(1);  // a plus sign, as people write a positive number
    if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

// The long options, each with the short letter getopt_long hands back for it.
const option long_options[] = {
    {"remnants", no_argument, nullptr, 'r'},   {"kerf", required_argument, nullptr, 'k'},
    {"trim", required_argument, nullptr, 't'}, {"keep", required_argument, nullptr, 'K'},
    {"buy", required_argument, nullptr, 'b'},  {"format", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'}, {"time-limit", required_argument, nullptr, 'l'},
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0}};

std::string option_name(int letter) {
    std::string name = "-";
    for (const option& o : long_options) {
        if (o.name && o.val == letter) return name.append("-").append(o.name);
    }
    return name.append(1, static_cast<char>(letter));
}

// Why getopt_long stopped at an option, as GNU tools say it.
UsageError refused(int letter, int problem, const char* word) {
    if (problem == ':') return {"option '" + option_name(letter) + "' requires an argument"};
    const std::string_view given = word;
    if (letter == 0) {
        // A shortened name that two options begin with is ambiguous, not unknown.
        const std::string name(given.substr(0, given.find('=')));
        std::string possible;
        for (const option& o : long_options) {
            if (o.name && name.size() > 2 && std::string_view(o.name).starts_with(std::string_view(name).substr(2))) {
                possible += " '--" + std::string(o.name) + "'";
            }
        }
        if (std::ranges::count(possible, '\'') > 2) return {"option '" + name + "' is ambiguous; possibilities:" + possible};
        return {"unrecognized option '" + name + "'"};
    }
    if (given.starts_with("--")) return {"option '" + option_name(letter) + "' doesn't allow an argument"};
    return {"invalid option -- '" + std::string(1, static_cast<char>(letter)) + "'"};
}

std::optional<UsageError> take(int letter, const std::string& text, Options& options) {
    const auto invalid = [&] { return UsageError{"invalid value '" + text + "' for " + option_name(letter)}; };
    switch (letter) {
    case 'k':
    case 't': {
        const auto value = length_value(text);
        if (!value) return invalid();
        (letter == 'k' ? options.kerf : options.trim) = *value;
        break;
    }
    case 'K':
        options.keep = length_value(text);
        if (!options.keep || *options.keep == 0) return invalid();
        break;
    case 'b': {
        const auto at = text.find('@');
        const auto length = length_value(std::string_view(text).substr(0, at));
        if (!length || *length == 0) return invalid();
        Buy buy{*length, std::nullopt};
        if (at != std::string::npos) {
            buy.price = length_value(std::string_view(text).substr(at + 1));
            if (!buy.price) return invalid();
        }
        options.buys.push_back(buy);
        break;
    }
    case 'f': {
        const auto format = format_named(lower(text));
        if (!format) return invalid();
        options.format = *format;
        options.format_given = true;
        break;
    }
    case 'l': {
        const auto seconds = seconds_value(text);
        if (!seconds) return invalid();
        options.time_limit = *seconds;
        break;
    }
    default:  // 'o'
        if (text.empty()) return invalid();
        if (std::ranges::find(options.outputs, text) != options.outputs.end()) return UsageError{"the output file " + text + " is given twice"};
        options.outputs.push_back(text);
    }
    return std::nullopt;
}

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
    // getopt_long reads a C argument vector and keeps its place in globals of its own: a fresh
    // copy of the words, and its place reset, for every parse.
    std::vector<std::string> words{"cutopt"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    optind = 0;
    opterr = 0;
    Options options;
    bool kerf_given = false;
    for (int letter; (letter = ::getopt_long(argc, argv.data(), ":o:", long_options, nullptr)) != -1;) {
        if (letter == '?' || letter == ':') return refused(optopt, letter, argv[static_cast<std::size_t>(optind - 1)]);
        if (letter == 'r') options.remnants = true;
        else if (letter == 'h') options.help = true;
        else if (letter == 'v') options.version = true;
        else if (auto error = take(letter, optarg, options)) return *error;
        kerf_given = kerf_given || letter == 'k';
    }
    if (options.help || options.version) return options;
    if (optind == argc) return UsageError{"missing FILE"};
    if (optind + 1 < argc) return UsageError{"more than one FILE"};
    if (kerf_given && options.remnants) return UsageError{"--kerf is for standard-length files: a remnant file gives its own kerf"};
    options.file = argv[static_cast<std::size_t>(optind)];
    if (options.remnants && is_csv_job(options.file)) return UsageError{"--remnants is for remnant files, not CSV job files"};
    return options;
}

}  // namespace cutopt
