#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace cutopt {

enum class Format { text, csv, json, svg };

struct Options {
    bool remnants = false;
    std::uint64_t kerf = 0;              // thousandths, for standard-length files
    std::optional<std::uint64_t> buy;    // thousandths, with --remnants
    Format format = Format::text;
    std::string output;                  // empty: standard output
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

extern const char* const usage_text;

}  // namespace cutopt
