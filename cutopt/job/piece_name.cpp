#include "piece_name.h"

#include "../utf8.h"

namespace cutopt {

namespace {

constexpr std::size_t longest_name = 100;

// Why text of a name's kind ("a piece name", "a material") is refused, if it is.
std::optional<std::string> text_problem(std::string_view text, const std::string& what) {
    if (text.size() > longest_name) return what + " is longer than " + std::to_string(longest_name) + " bytes";
    while (!text.empty()) {
        const std::size_t size = utf8_sequence(text);
        if (size == 0) return what + " is not UTF-8 text";
        if (is_control(text)) return what + " holds a control character";
        if (is_noncharacter(text)) return what + " holds U+FFFE or U+FFFF, which are no characters";
        if (is_bidi_control(text)) return what + " holds a control of the writing direction (U+202A to U+202E, U+2066 to U+2069)";
        text.remove_prefix(size);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> piece_name_problem(std::string_view name) {
    if (name.empty()) return "a piece needs a name";
    return text_problem(name, "a piece name");
}

std::optional<std::string> material_problem(std::string_view material) { return text_problem(material, "a material"); }

}  // namespace cutopt
