#include "farley.h"

#include <algorithm>
#include <numeric>

#include "../pricing/pattern_enumeration.h"
#include "../pricing/load_knapsack.h"
#include "prices.h"
#include "whole_bound.h"

namespace cutopt {

std::uint64_t farley_bound(const std::vector<std::uint64_t>& sizes, const std::vector<double>& duals,
                           const std::vector<std::uint64_t>& demand, std::uint64_t capacity, bool by_table,
                           const Deadline& deadline) {
    Prices prices = prices_of(duals.data(), duals.size());
    for (std::int64_t& price : prices) price = std::max<std::int64_t>(price, 0);
    std::uint64_t step = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (demand[i] > 0 && prices[i] > 0) step = std::gcd(step, sizes[i]);
    }
    if (step == 0) return 0;
    // The richest pattern at the prices: the most worth of any load, in steps of the sizes'
    // common divisor, each item at most as often as it is wanted.
    std::vector<std::uint64_t> weights(sizes.size()), limit(sizes.size());
    WholeBound promise;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (demand[i] == 0 || prices[i] == 0) continue;
        promise.row(prices[i], demand[i]);
        weights[i] = sizes[i] / step;
        limit[i] = demand[i];
    }
    const auto total = promise.total();
    if (!total) return 0;
    Worth richest = 0;
    if (by_table) {
        const std::vector<std::int64_t> by_load = worth_by_load<std::int64_t>(weights, prices, limit, capacity / step);
        richest = *std::ranges::max_element(by_load);
    } else {
        const std::vector<Worth> worths(prices.begin(), prices.end());
        const auto found = richest_pattern<Worth>(weights, worths, limit, capacity / step, deadline);
        if (!found) return 0;
        richest = found->worth;
    }
    // The one inequality with B lengths of the one kind, every pattern costing nothing: a plan of B
    // lengths has promise - B * richest <= 0, so B is at least the promise over the richest.
    if (richest <= 0) return 0;
    return static_cast<std::uint64_t>((*total + richest - 1) / richest);
}

}  // namespace cutopt
