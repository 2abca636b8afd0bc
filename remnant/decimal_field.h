#pragma once

#include <string_view>

namespace remnant {

// The value of a field's leading decimal number, after leading white space: an optional
// sign, digits with an optional point, and an optional exponent introduced by E or D in
// either case. No number gives 0; "inf", "nan" and hexadecimal forms are not numbers, so
// only their decimal prefix counts. Values beyond the range of a double become infinite.
double leading_number(std::string_view field);

}  // namespace remnant
