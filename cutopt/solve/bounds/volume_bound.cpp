#include "volume_bound.h"

#include <algorithm>
#include <vector>

namespace cutopt {

namespace {

__extension__ using Wide = unsigned __int128;

}  // namespace

std::uint64_t volume_bound(const StagedProblem& problem, const Stage& stage) {
    Wide needed = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (stage.item_cost[i] != 0) return 0;
        if (problem.forced[i]) needed += Wide{problem.items[i].size} * problem.items[i].count;
    }
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        if (problem.kinds[k].capacity > 0) kinds.push_back(k);
    }
    // Cheapest per unit of capacity first: cost a / capacity a below cost b / capacity b.
    std::ranges::sort(kinds, [&](std::size_t a, std::size_t b) {
        return Wide{stage.kind_cost[a]} * problem.kinds[b].capacity < Wide{stage.kind_cost[b]} * problem.kinds[a].capacity;
    });
    Wide cost = 0;
    for (const std::size_t k : kinds) {
        if (needed == 0) break;
        const Wide capacity = problem.kinds[k].capacity;
        const Wide whole = std::min<Wide>(needed / capacity, problem.kinds[k].available.value_or(~std::uint64_t{0}));
        cost += whole * stage.kind_cost[k];
        needed -= whole * capacity;
        if (needed == 0) break;
        if (problem.kinds[k].available && whole == *problem.kinds[k].available) continue;
        // Part of one more length: what is left of the need, at this kind's cost per capacity.
        cost += (needed * stage.kind_cost[k] + capacity - 1) / capacity;
        needed = 0;
    }
    if (needed > 0) return 0;  // the stock cannot hold them: nothing to bound
    return cost > ~std::uint64_t{0} ? 0 : static_cast<std::uint64_t>(cost);
}

std::uint64_t trivial_bound(const StagedProblem& problem, const Stage& stage) {
    if (!stage.maximise) return volume_bound(problem, stage);
    std::uint64_t most = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) most += stage.item_cost[i] * problem.items[i].count;
    return most;
}

}  // namespace cutopt
