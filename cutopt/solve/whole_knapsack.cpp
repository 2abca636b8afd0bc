/*
 * Builds a table giving, for every load from 0 to `rooms`, the greatest total worth of items that
 * fill exactly that load. Item i may be used at most `limit[i]` times. Items with no demand, zero
 * weight or weight above `rooms` are skipped. If the estimated work exceeds `most_work`, items may
 * repeat without limit instead.
 */
#include "whole_knapsack.h"

#include <algorithm>
#include <cmath>

namespace cutopt {

namespace {

void take(std::vector<std::int64_t>& best, std::uint64_t from, std::uint64_t to, std::int64_t gain) {
    // A load extends only from one already reached, so loads no combination fills keep
    // `unreached_load`.
    if (best[from] != unreached_load) best[to] = std::max(best[to], best[from] + gain);
}

}  // namespace

std::vector<std::int64_t> worth_by_load(const std::vector<std::uint64_t>& weights, const std::vector<std::int64_t>& worths,
                                        const std::vector<std::uint64_t>& limit, std::uint64_t rooms, double most_work) {
    double work = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Work counts about log2(limit+1) chunks per item, each swept over `rooms`; for example,
        // limit 7 gives 3 chunks.
        if (limit[i] > 0) work += std::log2(static_cast<double>(limit[i]) + 1.0) * static_cast<double>(rooms);
    }
    const bool bounded = work <= most_work;
    std::vector<std::int64_t> best(rooms + 1, unreached_load);
    best[0] = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const std::uint64_t weight = weights[i];
        if (limit[i] == 0 || weight == 0 || weight > rooms) continue;
        if (!bounded) {
            // Sweeping upward lets the same item be added again within the pass, so its count is
            // unbounded.
            for (std::uint64_t load = weight; load <= rooms; ++load) take(best, load - weight, load, worths[i]);
            continue;
        }
        // A count as chunks of 1, 2, 4, ... copies, each taken once.
        std::uint64_t left = std::min(limit[i], rooms / weight);
        // For example, left 5 splits into chunks 1, 2 and 2, and every count from 0 to 5 is a sum
        // of some of them.
        for (std::uint64_t chunk = 1; left > 0; chunk *= 2) {
            const std::uint64_t copies = std::min(chunk, left);
            left -= copies;
            const std::uint64_t span = weight * copies;
            const std::int64_t gain = worths[i] * static_cast<std::int64_t>(copies);
            // Sweeping downward reads only entries this chunk has not yet updated, so each chunk
            // is taken at most once.
            for (std::uint64_t load = rooms; load >= span; --load) take(best, load - span, load, gain);
        }
    }
    return best;
}

}  // namespace cutopt
