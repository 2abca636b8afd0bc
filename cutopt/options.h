#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace cutopt {

enum class Format { text, csv, json, svg, html };

// A stock length to buy, as many as the plan needs, and the price of one (its length unless given).
struct Buy {
    std::uint64_t length = 0;             // thousandths
    std::optional<std::uint64_t> price;   // thousandths
};

struct Options {
    bool remnants = false;
    std::uint64_t kerf = 0;              // thousandths, for standard-length files
    std::uint64_t trim = 0;              // thousandths off each end of every stock length
    std::optional<std::uint64_t> keep;   // thousandths: drops this long are offcuts kept
    std::vector<Buy> buys;
    Format format = Format::text;
    bool format_given = false;           // --format names the format of every output
    std::vector<std::string> outputs;    // none: standard output
    double time_limit = 10.0;
    std::string file;
    bool help = false;
    bool version = false;
};

struct UsageError {
    std::string message;
};

// GNU-style options: long ones as --name=VALUE or --name VALUE, -o FILE or -oFILE, "--" ends
// the options, and exactly one FILE.
std::variant<Options, UsageError> parse_options(std::span<const std::string> arguments);

// A file whose name ends in ".csv", in any case, is a CSV job file.
bool is_csv_job(const std::string& file);

// The format of an output file: --format's when given, else its name's extension (.txt, .csv,
// .json, .svg, in any case), else text.
Format output_format(const Options& options, const std::string& output);

extern const char* const usage_text;

}  // namespace cutopt
