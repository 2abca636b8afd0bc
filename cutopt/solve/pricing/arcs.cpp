#include "arcs.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

std::vector<std::size_t> path_order(const std::vector<std::uint64_t>& sizes) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, std::greater<>(), [&](std::size_t i) { return sizes[i]; });
    return order;
}

std::vector<Arc> arcs_of(std::span<const Piece> pieces, const std::vector<std::uint64_t>& sizes,
                         const std::vector<std::size_t>& order) {
    std::vector<std::uint64_t> copies(sizes.size(), 0);
    for (const Piece& piece : pieces) copies[piece.type] += piece.copies;
    std::vector<Arc> arcs;
    std::uint64_t load = 0;
    for (const std::size_t i : order) {
        for (std::uint64_t c = 0; c < copies[i]; ++c, load += sizes[i]) arcs.push_back({i, load});
    }
    return arcs;
}

}  // namespace cutopt
