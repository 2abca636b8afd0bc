#pragma once

#include <string>

namespace remnant {

// "%g", except that an exponent has a sign and at least three digits (1e+006, 1e-005).
std::string format_g(double value);

}  // namespace remnant
