/*
 * Reads the UTF-8 sequence at the start of a text and derives cleaned strings from it.
 * `utf8_sequence` is the check every other function relies on. `valid_utf8` replaces each byte
 * that starts no sequence with U+FFFD. `printable` runs `valid_utf8` first and then masks control
 * and bidirectional characters.
 */
#include "utf8.h"

namespace cutopt {

std::size_t utf8_sequence(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    // The second byte is normally 80–BF. The leads below narrow that range to reject overlong
    // forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    // Leads C0 and C1 are excluded because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) size = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) size = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) size = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    // The length test comes before any byte past the first is read, so truncated text returns 0.
    if (text.size() < size || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < size; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return size;
}

bool is_control(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    switch (utf8_sequence(text)) {
        case 1: return byte(0) < 0x20 || byte(0) == 0x7F;
        // C1 controls U+0080 to U+009F are encoded as C2 followed by 80–9F.
        case 2: return byte(0) == 0xC2 && byte(1) <= 0x9F;
        default: return false;
    }
}

bool is_noncharacter(std::string_view text) {
    return utf8_sequence(text) == 3 && (text.substr(0, 3) == "\xEF\xBF\xBE" || text.substr(0, 3) == "\xEF\xBF\xBF");
}

bool is_bidi_control(std::string_view text) {
    if (utf8_sequence(text) != 3 || text[0] != '\xE2') return false;
    const auto third = static_cast<unsigned char>(text[2]);
    return (text[1] == '\x80' && third >= 0xAA && third <= 0xAE) || (text[1] == '\x81' && third >= 0xA6 && third <= 0xA9);
}

std::string printable(std::string_view text) {
    // Validating first means `utf8_sequence` never returns 0 in the loop below; otherwise
    // `remove_prefix(0)` would loop forever.
    const std::string valid = valid_utf8(text);
    std::string out;
    out.reserve(valid.size());
    for (std::string_view rest = valid; !rest.empty();) {
        const std::size_t size = utf8_sequence(rest);
        if (is_control(rest) || is_bidi_control(rest)) out += '?';
        else out += rest.substr(0, size);
        rest.remove_prefix(size);
    }
    return out;
}

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t size = utf8_sequence(text);
        if (size == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is dropped, so decoding resumes at the very next byte.
            text.remove_prefix(1);
        } else {
            out += text.substr(0, size);
            text.remove_prefix(size);
        }
    }
    return out;
}

}  // namespace cutopt
