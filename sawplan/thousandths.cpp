/*
 * Parses a length's text in two steps: scan_decimal splits it into mantissa digits, a power-of-ten
 * shift and a sign without arithmetic, then scan_length cuts the digits at the thousandths' place
 * and builds the value in integers, so no rounding enters.
 */
#include "thousandths.h"

#include <algorithm>
#include <string>

namespace sawplan {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_end(std::string_view text, std::size_t from) {
    while (from < text.size() && is_digit(text[from])) ++from;
    return from;
}

struct Decimal {
    std::string digits;       // every mantissa digit, point removed
    long point_shift = 0;     // the power of ten the digits are scaled by
    bool negative = false;
    std::size_t end = 0;
};

// An exponent beyond a million only has to stay beyond the range of any length.
long exponent_at(std::string_view text, std::size_t& at) {
    std::size_t e = at + 1;
    const bool negative = e < text.size() && text[e] == '-';
    if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
    const std::size_t end = digits_end(text, e);
    // An 'e' without digits is no exponent: at stays on it, so the number ends before the 'e'.
    if (end == e) return 0;
    long value = 0;
    for (std::size_t i = e; i < end; ++i) value = std::min(value * 10 + (text[i] - '0'), 1'000'000L);
    at = end;
    return negative ? -value : value;
}

bool scan_decimal(std::string_view text, Decimal& number) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    number.negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t int_end = digits_end(text, at);
    number.digits.assign(text.substr(at, int_end - at));
    at = int_end;
    if (at < text.size() && text[at] == '.') {
        const std::size_t frac_end = digits_end(text, at + 1);
        number.digits.append(text.substr(at + 1, frac_end - at - 1));
        // "12.3456" gives digits 123456 and a shift of -4; "5." gives 5 and 0.
        number.point_shift = -static_cast<long>(frac_end - at - 1);
        at = frac_end;
    }
    // A sign or point with no digits on either side is no number; ".5" is one.
    if (number.digits.empty()) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) number.point_shift += exponent_at(text, at);
    number.end = at;
    return true;
}

}  // namespace

LengthScan scan_length(std::string_view text) {
    Decimal number;
    if (!scan_decimal(text, number)) return {0, 0, LengthError::no_number};
    std::string_view digits = number.digits;
    // Leading zeros are dropped, so an all-zero mantissa is zero whatever its sign or exponent.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return {0, number.end, LengthError::none};
    // Any nonzero digit under a minus is an error, even one that would truncate to 0, as in
    // -0.0001.
    if (number.negative) return {0, number.end, LengthError::negative};

    // Truncating to thousandths keeps the digits down to the thousandths' place, then pads
    // with zeros up to it. Ten digits already reach beyond 2^32.
    constexpr long max_digits = 10;
    // For 12.3456, 6 digits with a shift of -4 keep 5, giving 12345; 0.0001 keeps 0 and reads as
    // 0.
    const long kept = static_cast<long>(digits.size()) + number.point_shift + 3;
    if (kept <= 0) return {0, number.end, LengthError::none};
    if (kept > max_digits) return {0, number.end, LengthError::too_large};
    std::uint64_t value = 0;
    for (long i = 0; i < kept; ++i) {
        const auto at = static_cast<std::size_t>(i);
        value = value * 10 + (at < digits.size() ? static_cast<std::uint64_t>(digits[at] - '0') : 0);
    }
    // Ten digits can still pass 2^32 - 1: 5000000 units keeps 10 digits and is too large.
    if (value > UINT32_MAX) return {0, number.end, LengthError::too_large};
    return {static_cast<std::uint32_t>(value), number.end, LengthError::none};
}

}  // namespace sawplan
