#include "knapsack.h"

#include <algorithm>

namespace cutopt {

namespace {


// Bounded counts become 0-1 copies of 1, 2, 4, ... pieces, so any count up to the limit is a
// choice of copies.
std::vector<KnapsackCopy> split_counts(const std::vector<double>& values, const std::vector<std::uint64_t>& limit) {
    std::vector<KnapsackCopy> copies;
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

void fill_knapsack(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                   const std::vector<std::uint64_t>& limit, std::uint64_t capacity, KnapsackTables& tables) {
    std::vector<std::uint64_t> bounded(limit.size());
    for (std::size_t i = 0; i < limit.size(); ++i) bounded[i] = std::min(limit[i], weights[i] > 0 ? capacity / weights[i] : 0);
    tables.copies = split_counts(values, bounded);
    const std::size_t width = capacity + 1;
    std::vector<double>& best = tables.best;
    best.assign(width, 0.0);
    tables.row_words = width / 64 + 1;
    tables.taken.assign(tables.copies.size() * tables.row_words, 0);
    for (std::size_t c = 0; c < tables.copies.size(); ++c) {
        const KnapsackCopy& copy = tables.copies[c];
        const std::size_t w = weights[copy.item] * copy.times;
        if (w == 0) continue;
        const double v = values[copy.item] * static_cast<double>(copy.times);
        std::uint64_t* taken = tables.taken.data() + c * tables.row_words;
        for (std::size_t room = capacity; room >= w; --room) {
            const double with = best[room - w] + v;
            if (with > best[room] + 1e-12) {
                best[room] = with;
                taken[room / 64] |= std::uint64_t{1} << (room % 64);
            }
        }
    }
}

// A copy's bits are only set at rooms it fits, so the walk back from a smaller room than the
// capacity stays within it.
Pattern read_knapsack(const KnapsackTables& tables, const std::vector<std::uint64_t>& weights, std::uint64_t room,
                      double& value) {
    value = tables.best[room];
    Pattern pattern(weights.size(), 0);
    for (std::size_t c = tables.copies.size(); c-- > 0;) {
        const KnapsackCopy& copy = tables.copies[c];
        if ((tables.taken[c * tables.row_words + room / 64] >> (room % 64)) & 1) {
            pattern[copy.item] += copy.times;
            room -= weights[copy.item] * copy.times;
        }
    }
    return pattern;
}

Pattern best_pattern(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                     const std::vector<std::uint64_t>& limit, std::uint64_t capacity, double& value,
                     KnapsackTables& tables) {
    fill_knapsack(weights, values, limit, capacity, tables);
    return read_knapsack(tables, weights, capacity, value);
}

}  // namespace cutopt
