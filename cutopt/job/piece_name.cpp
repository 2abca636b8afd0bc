#include "piece_name.h"

#include "../utf8.h"

namespace cutopt {

namespace {

constexpr std::size_t longest_name = 100;

}  // namespace

std::optional<std::string> piece_name_problem(std::string_view name) {
    if (name.empty()) return "a piece needs a name";
    if (name.size() > longest_name) return "a piece name is longer than " + std::to_string(longest_name) + " bytes";
    while (!name.empty()) {
        const std::size_t size = utf8_sequence(name);
        if (size == 0) return "a piece name is not UTF-8 text";
        if (is_control(name)) {
            return "a piece name holds a control character";
        }
        name.remove_prefix(size);
    }
    return std::nullopt;
}

}  // namespace cutopt
