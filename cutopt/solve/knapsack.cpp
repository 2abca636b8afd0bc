#include "knapsack.h"

#include <algorithm>
#include <optional>

namespace cutopt {

namespace {

// A load no choice of copies reaches.
constexpr double unreached = -1e300;

// Bounded counts become 0-1 copies of 1, 2, 4, ... pieces, so any count up to the limit is a
// choice of copies. Items of no value are left out unless every load counts.
std::vector<KnapsackCopy> split_counts(const std::vector<double>& values, const std::vector<std::uint64_t>& limit,
                                       bool every_item) {
    std::vector<KnapsackCopy> copies;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!every_item && values[i] <= 1e-12) continue;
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
                   const std::vector<std::uint64_t>& limit, std::uint64_t capacity, KnapsackTables& tables,
                   bool exact_loads) {
    std::vector<std::uint64_t> bounded(limit.size());
    for (std::size_t i = 0; i < limit.size(); ++i) bounded[i] = std::min(limit[i], weights[i] > 0 ? capacity / weights[i] : 0);
    tables.copies = split_counts(values, bounded, exact_loads);
    const std::size_t width = capacity + 1;
    std::vector<double>& best = tables.best;
    best.assign(width, exact_loads ? unreached : 0.0);
    best[0] = 0.0;
    tables.row_words = width / 64 + 1;
    tables.taken.assign(tables.copies.size() * tables.row_words, 0);
    for (std::size_t c = 0; c < tables.copies.size(); ++c) {
        const KnapsackCopy& copy = tables.copies[c];
        const std::size_t w = weights[copy.item] * copy.times;
        if (w == 0) continue;
        const double v = values[copy.item] * static_cast<double>(copy.times);
        std::uint64_t* taken = tables.taken.data() + c * tables.row_words;
        // Unreached loads stay far below any reached one, so one comparison serves both kinds of
        // table: a load is only ever improved from a reached one.
        for (std::size_t room = capacity; room >= w; --room) {
            const double with = best[room - w] + v;
            if (with > best[room] + 1e-12 && with > unreached / 2) {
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

std::optional<std::uint64_t> best_load_within(const KnapsackTables& tables, std::uint64_t low, std::uint64_t high) {
    std::optional<std::uint64_t> best;
    for (std::uint64_t load = low; load <= high && load < tables.best.size(); ++load) {
        if (tables.best[load] > unreached / 2 && (!best || tables.best[load] > tables.best[*best])) best = load;
    }
    return best;
}

Pattern best_pattern(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                     const std::vector<std::uint64_t>& limit, std::uint64_t capacity, double& value,
                     KnapsackTables& tables) {
    fill_knapsack(weights, values, limit, capacity, tables);
    return read_knapsack(tables, weights, capacity, value);
}

}  // namespace cutopt
