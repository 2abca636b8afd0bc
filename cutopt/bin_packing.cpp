#include "bin_packing.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "bounds.h"
#include "completion_search.h"
#include "greedy.h"
#include "master_lp.h"
#include "restricted_ip.h"
#include "tight_patterns.h"

namespace cutopt {

namespace {

// Column generation needs a table over the capacity; beyond this it is left out and the plan
// rests on the combinatorial bound.
constexpr std::uint64_t largest_table = 4'000'000;

// The search for a plan at the bound holds every pattern of little enough waste, and a list of
// the usable ones for every stock length of the plan it is building: these keep both in bounds.
constexpr std::size_t most_tight_patterns = 300'000;
constexpr std::uint64_t most_searched_lengths = 1'000;
constexpr std::uint64_t most_listed_patterns = 10'000'000;

// Dives tried before the patterns at the bound are listed: on small jobs with room to spare they
// find the plan at the bound in milliseconds, while listing the patterns can take a tenth of a second.
constexpr int early_dives = 8;

std::uint64_t lp_bound(double optimum) { return static_cast<std::uint64_t>(std::ceil(optimum - 1e-6)); }

bool all_zero(const std::vector<std::uint64_t>& demand) {
    return std::all_of(demand.begin(), demand.end(), [](std::uint64_t d) { return d == 0; });
}

// Takes a pattern, cut down to what is still wanted, into the plan; false when it holds
// nothing still wanted.
bool take(const Pattern& pattern, std::vector<std::uint64_t>& demand, std::vector<Pattern>& plan) {
    Pattern bin(pattern.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        bin[i] = std::min(pattern[i], demand[i]);
        demand[i] -= bin[i];
        any = any || bin[i] > 0;
    }
    if (any) plan.push_back(std::move(bin));
    return any;
}

std::vector<ItemType> with_counts(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand) {
    std::vector<ItemType> left = items;
    for (std::size_t i = 0; i < items.size(); ++i) left[i].count = demand[i];
    return left;
}

// The pattern to fix next: the one of largest value on the first dive, and on later dives one
// drawn at random among those of at least half the largest value, so that dives differ.
std::size_t choose(const std::vector<double>& values, std::mt19937* random) {
    const auto largest = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    if (random == nullptr) return largest;
    std::vector<std::size_t> near;
    for (std::size_t p = 0; p < values.size(); ++p) {
        if (values[p] >= 0.5 * values[largest]) near.push_back(p);
    }
    return near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(*random)];
}

// Diving: solve the relaxation, take a pattern of large value into the plan, and solve again
// for what is left; the greedy completion of every partial plan is tried too.
void dive(MasterLp& master, const std::vector<ItemType>& items, std::uint64_t capacity, Packing& best,
          const Deadline& deadline, std::mt19937* random) {
    std::vector<std::uint64_t> demand = demands(items);
    std::vector<Pattern> fixed;
    while (!all_zero(demand) && !deadline.passed() && best.bins.size() > best.lower_bound) {
        // The plan must end below the best one: fewer than best - fixed more stock lengths.
        const double goal = static_cast<double>(best.bins.size()) - 1.0 - static_cast<double>(fixed.size());
        const auto solution = master.solve(demand, deadline, goal);
        if (solution.value < 0.0 || fixed.size() + lp_bound(solution.bound) >= best.bins.size()) return;
        // Whole values are taken all at once; otherwise one copy of a chosen pattern. A pattern
        // that holds nothing still wanted is not taken.
        const std::vector<double> values = master.values();
        const std::size_t before = fixed.size();
        for (std::size_t p = 0; p < values.size(); ++p) {
            for (auto copies = static_cast<std::uint64_t>(std::floor(values[p] + 1e-9)); copies > 0; --copies) {
                if (!take(master.patterns()[p], demand, fixed)) break;
            }
        }
        if (fixed.size() == before && !take(master.patterns()[choose(values, random)], demand, fixed)) return;

        std::vector<Pattern> completed = fixed;
        for (Pattern& bin : best_fit_decreasing(with_counts(items, demand), capacity)) completed.push_back(std::move(bin));
        if (completed.size() < best.bins.size()) best.bins = std::move(completed);
    }
}

// A plan with exactly as many stock lengths as the bound can only use patterns that waste at most
// the slack. The search over them either finds such a plan or proves there is none, and then the
// bound goes up by one and it tries again.
void close_with_tight_patterns(const std::vector<ItemType>& items, std::uint64_t capacity, Packing& best,
                               const Deadline& deadline) {
    const std::uint64_t total = total_size(items);
    while (best.bins.size() > best.lower_bound && best.lower_bound <= most_searched_lengths && !deadline.passed()) {
        const auto patterns = patterns_within_waste(items, capacity, best.lower_bound * capacity - total, most_tight_patterns);
        if (!patterns || patterns->size() * best.lower_bound > most_listed_patterns) return;
        // Half the time left at most: where the search cannot settle it, the dives may still find the plan.
        const Deadline share(0.5 * deadline.seconds_left());
        Completion plan = fill_lengths(items, capacity, best.lower_bound, *patterns, share);
        if (!plan.bins.empty()) {
            best.bins = std::move(plan.bins);
            return;
        }
        if (!plan.complete) return;
        ++best.lower_bound;
    }
}

Packing pack_positive(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline,
                      double time_limit_s) {
    Packing best;
    best.bins = best_fit_decreasing(items, capacity);
    best.lower_bound = combinatorial_bound(items, capacity);
    if (best.bins.size() <= best.lower_bound || capacity > largest_table) return best;

    MasterLp master(items, capacity);
    for (const Pattern& bin : best.bins) master.add_pattern(bin);
    const std::vector<std::uint64_t> demand = demands(items);
    // The relaxation is solved first, until its bound on whole lengths is settled: that bound, and a
    // good start for the dives.
    const auto root = master.solve(demand, deadline, 0.0);
    best.lower_bound = std::max(best.lower_bound, lp_bound(root.bound));
    dive(master, items, capacity, best, deadline, nullptr);
    std::mt19937 random(1);  // fixed: the same job always gets the same plan, time permitting
    // A few dives first: they often find a plan at the bound sooner than listing the patterns.
    for (int tries = 0; tries < early_dives && best.bins.size() > best.lower_bound; ++tries) {
        dive(master, items, capacity, best, deadline, &random);
    }
    close_with_tight_patterns(items, capacity, best, deadline);
    while (best.bins.size() > best.lower_bound && deadline.seconds_left() > 0.25 * time_limit_s) {
        dive(master, items, capacity, best, deadline, &random);
    }
    if (best.bins.size() > best.lower_bound && !deadline.passed()) {
        auto plan = best_over_patterns(master.patterns(), demand, best.bins.size(), deadline);
        if (!plan.bins.empty()) best.bins = std::move(plan.bins);
    }
    return best;
}

}  // namespace

std::vector<std::uint64_t> demands(const std::vector<ItemType>& items) {
    std::vector<std::uint64_t> demand;
    for (const ItemType& item : items) demand.push_back(item.count);
    return demand;
}

std::uint64_t total_size(const std::vector<ItemType>& items) {
    std::uint64_t total = 0;
    for (const ItemType& item : items) total += item.size * item.count;
    return total;
}

Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s) {
    // CBC notices its time limit only between steps of its search: a margin keeps the whole run
    // within the limit.
    const Deadline deadline(0.9 * time_limit_s);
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
    const Packing packed = pack_positive(scaled, capacity / unit, deadline, time_limit_s);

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
