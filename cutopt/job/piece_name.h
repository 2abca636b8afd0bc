#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cutopt {

// Piece names are printed in every report, to terminals, CSV, JSON and SVG alike: a name is
// 1 to 100 bytes of UTF-8 text without control characters. Why a name is refused, if it is.
std::optional<std::string> piece_name_problem(std::string_view name);

}  // namespace cutopt
