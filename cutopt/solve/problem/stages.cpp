#include "stages.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

std::uint64_t gcd_of_costs(const Stage& stage) {
    std::uint64_t g = 0;
    for (const auto c : stage.kind_cost) g = std::gcd(g, c);
    for (const auto c : stage.item_cost) g = std::gcd(g, c);
    // A drop may be of any length: what it weighs steps by its weights' divisor.
    if (stage.offcuts) g = std::gcd(g, std::gcd(stage.offcuts->per_unit, stage.offcuts->per_offcut));
    return g == 0 ? 1 : g;
}

std::uint64_t pattern_value(const Stage& stage, std::size_t kind, std::span<const Piece> pieces) {
    std::uint64_t value = stage.kind_cost[kind];
    for (const Piece& piece : pieces) value += stage.item_cost[piece.type] * piece.copies;
    return stage.offcuts ? value + stage.offcuts->weight(kind, pieces) : value;
}

std::uint64_t stage_value(const Stage& stage, const std::vector<Cut>& cuts) {
    std::uint64_t value = 0;
    for (const Cut& cut : cuts) value += pattern_value(stage, cut.stock, cut.pieces) * cut.times;
    return value;
}

bool better(const Stage& stage, const std::vector<Cut>& a, const std::vector<Cut>& b) {
    const std::uint64_t first = stage_value(stage, a), second = stage_value(stage, b);
    return stage.maximise ? first > second : first < second;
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
