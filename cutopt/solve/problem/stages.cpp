#include "stages.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

std::uint64_t gcd_of_costs(const Stage& stage) {
    std::uint64_t g = 0;
    for (const auto c : stage.kind_cost) g = std::gcd(g, c);
    for (const auto c : stage.item_cost) g = std::gcd(g, c);
    return g == 0 ? 1 : g;
}

std::uint64_t stage_value(const Stage& stage, const std::vector<Cut>& cuts) {
    std::uint64_t value = 0;
    for (const Cut& cut : cuts) {
        std::uint64_t one = stage.kind_cost[cut.stock];
        for (const Piece& piece : cut.pieces) one += stage.item_cost[piece.type] * piece.copies;
        value += one * cut.times;
    }
    return value;
}

bool better(const Stage& stage, const std::vector<Cut>& a, const std::vector<Cut>& b) {
    return stage.maximise ? stage_value(stage, a) > stage_value(stage, b) : stage_value(stage, a) < stage_value(stage, b);
}

bool valid(const StagedProblem& problem, const std::vector<Cut>& cuts, const std::vector<Held>& held) {
    std::vector<std::uint64_t> placed(problem.items.size(), 0), used(problem.kinds.size(), 0);
    for (const Cut& cut : cuts) {
        std::uint64_t load = 0;
        for (const Piece& piece : cut.pieces) {
            load += piece.copies * problem.items[piece.type].size;
            placed[piece.type] += piece.copies * cut.times;
        }
        if (load > problem.kinds[cut.stock].capacity) return false;
        used[cut.stock] += cut.times;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i] > problem.items[i].count || (problem.forced[i] && placed[i] < problem.items[i].count)) return false;
    }
    for (std::size_t k = 0; k < used.size(); ++k) {
        if (problem.kinds[k].available && used[k] > *problem.kinds[k].available) return false;
    }
    return std::ranges::all_of(held, [&](const Held& h) {
        const Stage& stage = problem.stages[h.first];
        const std::uint64_t value = stage_value(stage, cuts);
        return stage.maximise ? value >= h.second : value <= h.second;
    });
}


std::vector<std::uint64_t> counts_available(const StagedProblem& problem) {
    std::vector<std::uint64_t> available;
    for (const KindOfStock& kind : problem.kinds) available.push_back(kind.available.value_or(0));
    return available;
}

}  // namespace cutopt
