/*
 * Finds, in whole numbers, the greatest value of a choice of weighted items whose weights sum to
 * exactly a given total, or nothing when no choice reaches it or the table would be too large.
 * Weights and total are first divided by the weights' common divisor, so the table has one cell
 * per step rather than per unit. table_fits bounds that table's size and work, and most_value_at
 * checks it before filling the table.
 */
#include "exact_total.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "whole_knapsack.h"

namespace cutopt {

namespace {

// The common divisor of the positive weights of items that may be taken at all: weights 6 and 10
// give 2. It is zero when no such item exists.
std::uint64_t step_of(const std::vector<WeightedItem>& items) {
    std::uint64_t step = 0;
    for (const WeightedItem& item : items) {
        if (item.weight > 0 && item.count.value_or(1) > 0) step = std::gcd(step, item.weight);
    }
    return step;
}

}  // namespace

bool table_fits(std::uint64_t total, const std::vector<WeightedItem>& items, std::uint64_t most_work) {
    const std::uint64_t step = step_of(items);
    // These cases are settled without filling a table.
    if (total == 0 || step == 0 || total % step != 0) return true;  // no table needed
    const std::uint64_t size = total / step;
    std::uint64_t work = 0;
    for (const WeightedItem& item : items) work += size * (item.count ? 64 : 1);
    return size <= most_work && work <= most_work;
}

std::optional<std::uint64_t> most_value_at(std::uint64_t total, const std::vector<WeightedItem>& items,
                                           std::uint64_t most_work) {
    const std::uint64_t step = step_of(items);
    if (total == 0) return 0;
    if (step == 0 || total % step != 0 || !table_fits(total, items, most_work)) return std::nullopt;
    // The proofs' knapsack over exact loads, in steps of the common divisor; an unlimited item
    // may be taken as often as the total allows.
    const std::uint64_t size = total / step;
    std::vector<std::uint64_t> weights, limit;
    std::vector<Worth> values;
    for (const WeightedItem& item : items) {
        weights.push_back(item.weight / step);
        values.push_back(item.value);
        // An unlimited item weighs at least one step, so it can never be taken more than size
        // times.
        limit.push_back(item.count.value_or(size));
    }
    const Worth unreached = -(Worth{1} << 120);
    // Example: weights 4 and 6 with total 10 give step 2, size 5 and weights 2 and 3, and load 5
    // is reached. With total 2, size is 1 and neither weight reaches it, so the result is nothing.
    const Worth best = worth_by_load<Worth>(weights, values, limit, size, unreached, HUGE_VAL)[size];
    if (best == unreached) return std::nullopt;
    return static_cast<std::uint64_t>(best);
}

}  // namespace cutopt
