#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cutopt {

// Worths and sums of the proofs that may pass 64 bits.
__extension__ using Worth = __int128;

// The knapsack of the proofs, in whole numbers so that it is exact: for every load from 0 to
// `rooms`, the most worth of a pattern of exactly that load (`unreached` where none is), item i
// at most `limit[i]` times. Worths must stay within the type for any pattern. Where the table
// would take more than `most_work` steps, items may repeat without limit instead, which only
// makes patterns richer: a bound or a refutation over them still holds.
template <typename W>
std::vector<W> worth_by_load(const std::vector<std::uint64_t>& weights, const std::vector<W>& worths,
                             const std::vector<std::uint64_t>& limit, std::uint64_t rooms, W unreached,
                             double most_work = 4e8) {
    double work = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (limit[i] > 0) work += std::log2(static_cast<double>(limit[i]) + 1.0) * static_cast<double>(rooms);
    }
    const bool bounded = work <= most_work;
    std::vector<W> best(rooms + 1, unreached);
    best[0] = 0;
    const auto take = [&](std::uint64_t from, std::uint64_t to, W gain) {
        if (best[from] != unreached) best[to] = std::max(best[to], best[from] + gain);
    };
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const std::uint64_t weight = weights[i];
        if (limit[i] == 0 || weight == 0 || weight > rooms) continue;
        if (!bounded) {
            for (std::uint64_t load = weight; load <= rooms; ++load) take(load - weight, load, worths[i]);
            continue;
        }
        // A count as chunks of 1, 2, 4, ... copies, each taken once.
        std::uint64_t left = std::min(limit[i], rooms / weight);
        for (std::uint64_t chunk = 1; left > 0; chunk *= 2) {
            const std::uint64_t copies = std::min(chunk, left);
            left -= copies;
            const std::uint64_t span = weight * copies;
            const W gain = worths[i] * static_cast<W>(copies);
            for (std::uint64_t load = rooms; load >= span; --load) take(load - span, load, gain);
        }
    }
    return best;
}

}  // namespace cutopt
