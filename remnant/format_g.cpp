/*
 * Pads the exponent of printf's %g output with zeros to three digits, so 1e+06 becomes 1e+006.
 */
#include "format_g.h"

#include <cstdio>

namespace remnant {

std::string format_g(double value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string text(buffer, static_cast<std::size_t>(n));
    const auto e = text.find('e');
    if (e != std::string::npos) {
        // %g always writes a sign after the e, so the digits start two places on.
        const std::size_t digits_at = e + 2;  // past the exponent's sign
        const std::size_t digits = text.size() - digits_at;
        if (digits < 3) text.insert(digits_at, 3 - digits, '0');
    }
    return text;
}

}  // namespace remnant
