#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "../problem/items.h"

namespace cutopt {

// A pattern read as a path of loads: its types longest first, each copy an arc from the load
// before it. Two patterns share an arc when they cut a copy of the same type starting at the
// same load, so a bound on an arc's flow is a constraint a knapsack over loads can still price.
struct Arc {
    std::size_t type = 0;
    std::uint64_t load = 0;
    auto operator<=>(const Arc&) const = default;
};

// The order of the paths: longest type first, then by index.
std::vector<std::size_t> path_order(const std::vector<std::uint64_t>& sizes);

// The arcs of a pattern, in path order.
std::vector<Arc> arcs_of(std::span<const Piece> pieces, const std::vector<std::uint64_t>& sizes,
                         const std::vector<std::size_t>& order);

}  // namespace cutopt
