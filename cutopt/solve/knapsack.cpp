#include "knapsack.h"

#include <algorithm>

namespace cutopt {

namespace {

struct Copy {
    std::size_t item;
    std::uint64_t times;
};

// Bounded counts become 0-1 copies of 1, 2, 4, ... pieces, so any count up to the limit is a
// choice of copies.
std::vector<Copy> split_counts(const std::vector<double>& values, const std::vector<std::uint64_t>& limit) {
    std::vector<Copy> copies;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] <= 1e-12) continue;
        std::uint64_t left = limit[i];
        for (std::uint64_t times = 1; left > 0; times *= 2) {
            const std::uint64_t take = std::min(times, left);
            copies.push_back({i, take});
            left -= take;
        }
    }
    return copies;
}

}  // namespace

Pattern best_pattern(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                     const std::vector<std::uint64_t>& limit, std::uint64_t capacity, double& value,
                     KnapsackTables& tables) {
    std::vector<std::uint64_t> bounded(limit.size());
    for (std::size_t i = 0; i < limit.size(); ++i) bounded[i] = std::min(limit[i], weights[i] > 0 ? capacity / weights[i] : 0);
    const std::vector<Copy> copies = split_counts(values, bounded);
    const std::size_t width = capacity + 1;
    std::vector<double>& best = tables.best;
    best.assign(width, 0.0);
    const std::size_t row_words = width / 64 + 1;
    tables.taken.assign(copies.size() * row_words, 0);
    for (std::size_t c = 0; c < copies.size(); ++c) {
        const std::size_t w = weights[copies[c].item] * copies[c].times;
        if (w == 0) continue;
        const double v = values[copies[c].item] * static_cast<double>(copies[c].times);
        std::uint64_t* taken = tables.taken.data() + c * row_words;
        for (std::size_t room = capacity; room >= w; --room) {
            const double with = best[room - w] + v;
            if (with > best[room] + 1e-12) {
                best[room] = with;
                taken[room / 64] |= std::uint64_t{1} << (room % 64);
            }
        }
    }
    Pattern pattern(weights.size(), 0);
    std::uint64_t room = capacity;
    for (std::size_t c = copies.size(); c-- > 0;) {
        if ((tables.taken[c * row_words + room / 64] >> (room % 64)) & 1) {
            pattern[copies[c].item] += copies[c].times;
            room -= weights[copies[c].item] * copies[c].times;
        }
    }
    value = best[capacity];
    return pattern;
}

}  // namespace cutopt
