/*
 * Formats a count of thousandths as a decimal string with at most three places.
 */
#include "units.h"

#include <algorithm>

namespace cutopt {

std::string units(std::uint64_t thousandths, int decimals) {
    const std::string whole = std::to_string(thousandths / 1000);
    if (decimals <= 0) return whole;
    const std::string fraction = std::to_string(thousandths % 1000);
    // The fraction is zero-padded to three digits (5 becomes "005") and cut to `decimals` digits.
    // Extra digits are dropped, not rounded.
    return whole + "." + (std::string(3 - fraction.size(), '0') + fraction).substr(0, static_cast<std::size_t>(std::min(decimals, 3)));
}

}  // namespace cutopt
