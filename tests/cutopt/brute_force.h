#pragma once

// The brute-force checkers the tests of the exact searches share: each answer worked out by
// trying everything, on jobs small enough for it. The objectives of whole jobs are in
// exact_optimum.h, which the differential test and the fuzz target share too.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "exact_optimum.h"
#include "solve/problem/stages.h"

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

// Whether the pieces fit bins of the given capacities, every piece in one: each assignment tried.
inline bool fits_exhaustively(const std::vector<std::uint64_t>& pieces, const std::vector<std::uint64_t>& bins) {
    std::vector<std::size_t> to(pieces.size(), 0);
    for (;;) {
        std::vector<std::uint64_t> load(bins.size(), 0);
        bool ok = !bins.empty() || pieces.empty();
        for (std::size_t p = 0; p < pieces.size() && ok; ++p) {
            load[to[p]] += pieces[p];
            ok = load[to[p]] <= bins[to[p]];
        }
        if (ok) return true;
        std::size_t p = 0;
        while (p < pieces.size() && ++to[p] == bins.size()) to[p++] = 0;
        if (p == pieces.size() || bins.empty()) return false;
    }
}

// The least price of lengths bought that cut every piece: each piece to a length of some kind,
// as many lengths of each kind as there are pieces, every assignment tried.
inline std::uint64_t least_price(const std::vector<std::uint64_t>& pieces, const std::vector<std::uint64_t>& capacities,
                          const std::vector<std::uint64_t>& prices) {
    std::vector<std::size_t> bin_kind;
    for (std::size_t k = 0; k < capacities.size(); ++k) bin_kind.insert(bin_kind.end(), pieces.size(), k);
    std::vector<std::size_t> to(pieces.size(), 0);
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (;;) {
        std::vector<std::uint64_t> load(bin_kind.size(), 0);
        bool ok = true;
        for (std::size_t p = 0; p < pieces.size() && ok; ++p) {
            load[to[p]] += pieces[p];
            ok = load[to[p]] <= capacities[bin_kind[to[p]]];
        }
        if (ok) {
            std::uint64_t price = 0;
            for (std::size_t b = 0; b < load.size(); ++b) price += load[b] > 0 ? prices[bin_kind[b]] : 0;
            best = std::min(best, price);
        }
        std::size_t p = 0;
        while (p < pieces.size() && ++to[p] == bin_kind.size()) to[p++] = 0;
        if (p == pieces.size()) return best;
    }
}

// The least cost of whole stock lengths whose capacities cover `needed`, every count tried; none
// when the stock cannot.
inline std::optional<std::uint64_t> least_cover(const cutopt::StagedProblem& problem, const cutopt::Stage& stage, std::uint64_t needed) {
    std::optional<std::uint64_t> best;
    std::vector<std::uint64_t> counts(problem.kinds.size(), 0);
    const std::function<void(std::size_t)> each = [&](std::size_t k) {
        if (k == problem.kinds.size()) {
            std::uint64_t room = 0, cost = 0;
            for (std::size_t j = 0; j < k; ++j) {
                room += counts[j] * problem.kinds[j].capacity;
                cost += counts[j] * stage.kind_cost[j];
            }
            if (room >= needed && (!best || cost < *best)) best = cost;
            return;
        }
        const std::uint64_t most = problem.kinds[k].available.value_or(needed / problem.kinds[k].capacity + 1);
        for (counts[k] = 0; counts[k] <= most; ++counts[k]) each(k + 1);
    };
    each(0);
    return best;
}

}  // namespace cutopt_test
