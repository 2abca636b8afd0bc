#include "markup.h"

#include <string_view>

#include "../utf8.h"

namespace cutopt {

// Control characters other than a tab go, as XML allows none of them; a noncharacter or a
// control of the writing direction (from a file's name: names in the job refuse them) becomes
// U+FFFD, so that the document stays well-formed and reads in the order it is written.
std::string markup(const std::string& text) {
    const std::string valid = valid_utf8(text);
    std::string out;
    for (std::string_view rest = valid; !rest.empty();) {
        const std::size_t size = utf8_sequence(rest);
        const char c = rest.front();
        if (is_noncharacter(rest) || is_bidi_control(rest)) out += "\xEF\xBF\xBD";
        else if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (size > 1 || static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += rest.substr(0, size);
        rest.remove_prefix(size);
    }
    return out;
}

}  // namespace cutopt
