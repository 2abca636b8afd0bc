#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace cutopt_test {

// The fewest bins by dynamic programming over subsets: for each set of pieces packed, the
// fewest bins and then the least fill of the last one.
inline std::size_t fewest_bins(const std::vector<std::uint64_t>& sizes, std::uint64_t capacity) {
    const std::size_t n = sizes.size();
    std::vector<std::pair<std::size_t, std::uint64_t>> best(std::size_t{1} << n, {n + 1, 0});
    best[0] = {0, capacity};  // a full "bin" so that the first piece opens one
    for (std::size_t mask = 0; mask < best.size(); ++mask) {
        for (std::size_t i = 0; i < n; ++i) {
            if (mask & (std::size_t{1} << i)) continue;
            auto next = best[mask].second + sizes[i] <= capacity ? std::pair{best[mask].first, best[mask].second + sizes[i]}
                                                                 : std::pair{best[mask].first + 1, sizes[i]};
            best[mask | (std::size_t{1} << i)] = std::min(best[mask | (std::size_t{1} << i)], next);
        }
    }
    return best.back().first;
}

}  // namespace cutopt_test
