#include "exact_total.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "../problem/items.h"
#include "../pricing/load_knapsack.h"

namespace cutopt {

namespace {

std::uint64_t step_of(const std::vector<WeightedItem>& items) {
    std::uint64_t step = 0;
    for (const WeightedItem& item : items) {
        if (item.weight > 0 && item.count.value_or(1) > 0) step = std::gcd(step, item.weight);
    }
    return step;
}

// Where a table over every total would be too large: only the totals the items reach are kept,
// which are few when the weights are large against the total (a handful of stock kinds priced in
// thousandths). Nothing when they grow past a table's size or the work past `most_work`, counted
// as the table's cells: a step here, a hash table's, costs some 25 of a table's.
std::optional<std::uint64_t> most_value_by_reached(std::uint64_t total, const std::vector<WeightedItem>& items,
                                                   std::uint64_t most_work) {
    std::unordered_map<std::uint64_t, Worth> reached{{0, 0}};
    constexpr std::uint64_t cost_of_a_step = 25;
    std::uint64_t work = 0;
    for (const WeightedItem& item : items) {
        if (item.weight == 0) return std::nullopt;  // a table-free sum needs every item to weigh
        std::unordered_map<std::uint64_t, Worth> next = reached;
        for (const auto& [load, value] : reached) {
            const std::uint64_t most = std::min(item.count.value_or(total), (total - load) / item.weight);
            for (std::uint64_t c = 1; c <= most; ++c) {
                work += cost_of_a_step;
                if (work > most_work || next.size() > largest_table) return std::nullopt;
                Worth& best = next.try_emplace(load + c * item.weight, value + Worth{item.value} * Worth{c}).first->second;
                best = std::max(best, value + Worth{item.value} * Worth{c});
            }
        }
        reached = std::move(next);
    }
    const auto at = reached.find(total);
    if (at == reached.end()) return std::nullopt;
    return static_cast<std::uint64_t>(at->second);
}

}  // namespace

bool table_fits(std::uint64_t total, const std::vector<WeightedItem>& items, std::uint64_t most_work) {
    const std::uint64_t step = step_of(items);
    if (total == 0 || step == 0 || total % step != 0) return true;  // no table needed
    const std::uint64_t size = total / step;
    // A limited item is taken in chunks of 1, 2, 4, ... copies, a pass over the table each.
    std::uint64_t work = 0;
    for (const WeightedItem& item : items) {
        const std::uint64_t passes = item.count ? std::bit_width(std::min(*item.count, size)) : 1;
        if (passes > 0 && size > (most_work - std::min(work, most_work)) / passes) return false;
        work += size * passes;
    }
    // A cell holds a 128-bit worth: the table's memory is kept to what every other table may take.
    return size <= largest_table && work <= most_work;
}

std::optional<std::uint64_t> most_value_at(std::uint64_t total, const std::vector<WeightedItem>& items,
                                           std::uint64_t most_work) {
    const std::uint64_t step = step_of(items);
    if (total == 0) return 0;
    if (step == 0 || total % step != 0) return std::nullopt;
    if (!table_fits(total, items, most_work)) return most_value_by_reached(total, items, most_work);
    // The proofs' knapsack over exact loads, in steps of the common divisor; an unlimited item
    // may be taken as often as the total allows.
    const std::uint64_t size = total / step;
    std::vector<std::uint64_t> weights, limit;
    std::vector<Worth> values;
    for (const WeightedItem& item : items) {
        weights.push_back(item.weight / step);
        values.push_back(item.value);
        limit.push_back(item.count.value_or(size));
    }
    const Worth best = worth_by_load<Worth>(weights, values, limit, size, HUGE_VAL)[size];
    if (best == unreached_worth<Worth>()) return std::nullopt;
    return static_cast<std::uint64_t>(best);
}

}  // namespace cutopt
