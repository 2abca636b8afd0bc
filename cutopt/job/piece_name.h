#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cutopt {

// Piece names are printed in every report, to terminals, CSV, JSON and SVG alike: a name is
// 1 to 100 bytes of UTF-8 text without control characters. Why a name is refused, if it is.
std::optional<std::string> piece_name_problem(std::string_view name);

// A material is text like a name, but may be empty (stock and pieces of no material given).
std::optional<std::string> material_problem(std::string_view material);

}  // namespace cutopt
