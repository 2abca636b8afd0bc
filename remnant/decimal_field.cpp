/*
 * Scans the field's leading number by hand, then rebuilds it as plain "mantissa e exponent" text
 * for std::from_chars, which needs neither leading blanks nor D exponents. When from_chars reports
 * the result out of range, magnitude decides between infinity and zero, keeping the sign.
 */
#include "decimal_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace remnant {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Space and the control characters tab through carriage return, the set isspace gives in the C
// locale.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// The decimal exponent of the number's leading digit, used only to tell whether a value
// out of a double's range is too large or too small; a huge exponent saturates.
long magnitude(std::string_view mantissa, long exponent) {
    const auto point = mantissa.find('.');
    const auto int_part = mantissa.substr(0, point);
    const auto first = int_part.find_first_not_of("-0");
    // Example: mantissa "-0012.5" with exponent 3 finds '1' at index 3 of "-0012", giving 3 + 2 =
    // 5; a positive result means the value is at least 1.
    if (first != std::string_view::npos) return exponent + static_cast<long>(int_part.size() - first);
    const auto frac = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    const auto nonzero = frac.find_first_not_of('0');
    // Example: "0.0003" with exponent 0 has no nonzero integer digit, so three leading fraction
    // zeros give -3; an all-zero mantissa is negative too and becomes 0.
    return exponent - static_cast<long>(nonzero == std::string_view::npos ? frac.size() : nonzero);
}

long exponent_value(std::string_view digits) {
    long value = 0;
    // Each step clamps at 1,000,000, so a long run of exponent digits cannot overflow long.
    for (char c : digits) value = std::min(value * 10 + (c - '0'), 1'000'000L);
    return value;
}

}  // namespace

double leading_number(std::string_view field) {
    std::size_t at = 0;
    while (at < field.size() && is_blank(field[at])) ++at;
    const bool negative = at < field.size() && field[at] == '-';
    if (at < field.size() && (field[at] == '-' || field[at] == '+')) ++at;
    const std::size_t int_start = at;
    at = skip_digits(field, at);
    std::size_t digits = at - int_start;
    if (at < field.size() && field[at] == '.') {
        const std::size_t frac_start = at + 1;
        at = skip_digits(field, frac_start);
        digits += at - frac_start;
    }
    // Without a digit in the integer or fraction part there is no number, so ".", "-" and "e5"
    // give 0.
    if (digits == 0) return 0.0;

    std::string mantissa(negative ? "-" : "");
    mantissa.append(field.substr(int_start, at - int_start));
    long exponent = 0;
    if (at < field.size() && std::string_view("eEdD").find(field[at]) != std::string_view::npos) {
        std::size_t e = at + 1;
        const bool exp_negative = e < field.size() && field[e] == '-';
        if (e < field.size() && (field[e] == '-' || field[e] == '+')) ++e;
        const std::size_t exp_end = skip_digits(field, e);
        // The exponent counts only with at least one digit after its optional sign; "1e" and "1e+"
        // read as 1.
        if (exp_end > e) {
            exponent = exponent_value(field.substr(e, exp_end - e));
            if (exp_negative) exponent = -exponent;
        }
    }
    // Example: " -1.5D+3" gives mantissa "-1.5" and exponent 3, so the text is "-1.5e3" and the
    // value -1500.
    const std::string text = mantissa + "e" + std::to_string(exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unchanged when out of range, so it is set here from the magnitude
    // and the sign.
    if (error == std::errc::result_out_of_range) {
        value = magnitude(mantissa, exponent) > 0 ? HUGE_VAL : 0.0;
        if (negative) value = -value;
    }
    return value;
}

}  // namespace remnant
