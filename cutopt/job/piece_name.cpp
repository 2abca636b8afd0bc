#include "piece_name.h"

namespace cutopt {

namespace {

constexpr std::size_t longest_name = 100;

// The length of the UTF-8 sequence at the start of the text, or 0 when none is there; overlong
// forms, surrogates and code points past U+10FFFF are not UTF-8.
std::size_t utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) size = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) size = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) size = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (text.size() < size || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < size; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return size;
}

}  // namespace

std::optional<std::string> piece_name_problem(std::string_view name) {
    if (name.empty()) return "a piece needs a name";
    if (name.size() > longest_name) return "a piece name is longer than " + std::to_string(longest_name) + " bytes";
    while (!name.empty()) {
        const std::size_t size = utf8_sequence(name);
        if (size == 0) return "a piece name is not UTF-8 text";
        if (size == 1 && (static_cast<unsigned char>(name[0]) < 0x20 || name[0] == 0x7F)) {
            return "a piece name holds a control character";
        }
        name.remove_prefix(size);
    }
    return std::nullopt;
}

}  // namespace cutopt
