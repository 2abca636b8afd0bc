/*
 * Checks that format_g writes doubles with six significant digits, drops trailing zeros, and
 * switches to exponent form with a signed exponent of at least three digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_g.h"

namespace {

struct FormatCase {
    double value;
    const char* text;
};

// 123456 stays fixed while 1e6 takes exponent form, 0.0001 stays fixed while 1e-5 does not, and
// -0.0009002685546875 is rounded to six digits.
TEST(FormatG, ExponentHasSignAndThreeDigits) {
    const FormatCase cases[] = {
        {1e6, "1e+006"},        {1e-5, "1e-005"},        {-2.5e-7, "-2.5e-007"}, {1.5e100, "1.5e+100"},
        {1e300, "1e+300"},      {123456.0, "123456"},    {0.0001, "0.0001"},     {0.125, "0.125"},
        {95.0, "95"},           {-0.0009002685546875, "-0.000900269"},          {0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(remnant::format_g(c.value), c.text) << c.value;
}

}  // namespace
