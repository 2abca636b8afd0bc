#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sawplan {

enum class LengthError { none, no_number, negative, too_large };

struct LengthScan {
    std::uint32_t thousandths = 0;
    std::size_t end = 0;  // where the number's text ends
    LengthError error = LengthError::none;
};

// Reads a decimal number (optional sign, digits with an optional point, optional exponent)
// after leading white space, and truncates its exact value to whole thousandths: 0.512 gives
// 512, 12.3456 gives 12345. Values below zero and values of 2^32 thousandths or more are
// errors; "-0" is zero. Only the decimal prefix of "inf", "nan" or "0x10" is read.
LengthScan scan_length(std::string_view text);

}  // namespace sawplan
