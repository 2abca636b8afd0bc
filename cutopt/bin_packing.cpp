#include "bin_packing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bounds.h"
#include "greedy.h"
#include "master_lp.h"
#include "restricted_ip.h"

namespace cutopt {

namespace {

// Column generation needs a table over the capacity; beyond this it is left out and the plan
// rests on the combinatorial bound.
constexpr std::uint64_t largest_table = 4'000'000;

std::uint64_t lp_bound(double optimum) { return static_cast<std::uint64_t>(std::ceil(optimum - 1e-6)); }

bool all_zero(const std::vector<std::uint64_t>& demand) {
    return std::all_of(demand.begin(), demand.end(), [](std::uint64_t d) { return d == 0; });
}

// Takes a pattern, cut down to what is still wanted, into the plan.
Pattern take(const Pattern& pattern, std::vector<std::uint64_t>& demand) {
    Pattern bin(pattern.size(), 0);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        bin[i] = std::min(pattern[i], demand[i]);
        demand[i] -= bin[i];
    }
    return bin;
}

std::vector<ItemType> with_counts(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand) {
    std::vector<ItemType> left = items;
    for (std::size_t i = 0; i < items.size(); ++i) left[i].count = demand[i];
    return left;
}

// Diving: solve the relaxation, take the pattern with the largest value into the plan, and
// solve again for what is left; the greedy completion of every partial plan is tried too.
void dive(MasterLp& master, const std::vector<ItemType>& items, std::uint64_t capacity, Packing& best,
          const Deadline& deadline) {
    std::vector<std::uint64_t> demand;
    for (const ItemType& item : items) demand.push_back(item.count);
    std::vector<Pattern> fixed;
    while (!all_zero(demand) && !deadline.passed() && best.bins.size() > best.lower_bound) {
        const double optimum = master.solve(demand, deadline);
        if (optimum < 0.0 || fixed.size() + lp_bound(optimum) >= best.bins.size()) return;
        const std::vector<double> values = master.values();
        const auto chosen = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        const auto copies = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::floor(values[chosen] + 1e-9)));
        for (std::uint64_t c = 0; c < copies && !all_zero(demand); ++c) fixed.push_back(take(master.patterns()[chosen], demand));

        std::vector<Pattern> completed = fixed;
        for (Pattern& bin : best_fit_decreasing(with_counts(items, demand), capacity)) completed.push_back(std::move(bin));
        if (completed.size() < best.bins.size()) best.bins = std::move(completed);
    }
}

Packing pack_positive(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline) {
    Packing best;
    best.bins = best_fit_decreasing(items, capacity);
    best.lower_bound = combinatorial_bound(items, capacity);
    if (best.bins.size() <= best.lower_bound || capacity > largest_table) return best;

    MasterLp master(items, capacity);
    for (const Pattern& bin : best.bins) master.add_pattern(bin);
    std::vector<std::uint64_t> demand;
    for (const ItemType& item : items) demand.push_back(item.count);
    const double optimum = master.solve(demand, deadline);
    if (optimum >= 0.0) best.lower_bound = std::max(best.lower_bound, lp_bound(optimum));
    dive(master, items, capacity, best, deadline);
    if (best.bins.size() > best.lower_bound && !deadline.passed()) {
        auto bins = best_over_patterns(master.patterns(), demand, best.bins.size(), deadline);
        if (!bins.empty() && bins.size() < best.bins.size()) best.bins = std::move(bins);
    }
    return best;
}

}  // namespace

Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s) {
    const Deadline deadline(time_limit_s);
    // Working in units of the lengths' common divisor keeps the knapsack table small.
    std::uint64_t unit = capacity;
    for (const ItemType& item : items) {
        if (item.count > 0 && item.size > 0) unit = std::gcd(unit, item.size);
    }
    std::vector<ItemType> scaled;
    std::vector<std::size_t> original;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].count == 0 || items[i].size == 0) continue;
        scaled.push_back({items[i].size / unit, items[i].count});
        original.push_back(i);
    }
    const Packing packed = pack_positive(scaled, capacity / unit, deadline);

    Packing result;
    result.lower_bound = packed.lower_bound;
    for (const Pattern& bin : packed.bins) {
        Pattern full(items.size(), 0);
        for (std::size_t j = 0; j < bin.size(); ++j) full[original[j]] = bin[j];
        result.bins.push_back(std::move(full));
    }
    // Pieces of no length ride along on the first stock length, which exists if anything is cut.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].size == 0 && items[i].count > 0) {
            if (result.bins.empty()) result.bins.emplace_back(items.size(), 0);
            result.bins.front()[i] += items[i].count;
        }
    }
    if (result.lower_bound == 0 && !result.bins.empty()) result.lower_bound = 1;
    result.proven = result.bins.size() == result.lower_bound;
    return result;
}

}  // namespace cutopt
