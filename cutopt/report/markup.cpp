#include "markup.h"

#include "../utf8.h"

namespace cutopt {

std::string markup(const std::string& text) {
    std::string out;
    for (const char c : valid_utf8(text)) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
    return out;
}

}  // namespace cutopt
