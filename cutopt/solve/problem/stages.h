#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "items.h"

namespace cutopt {

// Stock lengths alike: their capacity and how many there are (none: as many as needed).
struct KindOfStock {
    std::uint64_t capacity = 0;
    std::optional<std::uint64_t> available;
};

// What a stock length's drop weighs, for the offcuts kept: a drop of at least `least` (and above
// 0) is kept, and weighs `per_unit` for each unit of its length and `per_offcut` for being one.
// The drop is what the stock length's room leaves once its pieces and one kerf less than they
// take are cut (the last piece needs none behind it): `rooms` by kind and `sizes` by item, as the
// problem has them, so that a pattern is weighed from its pieces alone.
struct OffcutWeight {
    std::uint64_t least = 1;
    std::uint64_t kerf = 0;
    std::uint64_t per_unit = 0;
    std::uint64_t per_offcut = 0;
    std::vector<std::uint64_t> rooms;
    std::vector<std::uint64_t> sizes;

    // What a stock length of the kind holding pieces of this size in all weighs.
    std::uint64_t weight(std::size_t kind, std::uint64_t load) const {
        const std::uint64_t capacity = rooms[kind] - std::min(rooms[kind], kerf);
        const std::uint64_t drop = capacity - std::min(capacity, load);
        return drop > 0 && drop >= least ? per_unit * drop + per_offcut : 0;
    }
    std::uint64_t weight(std::size_t kind, std::span<const Piece> pieces) const {
        std::uint64_t load = 0;
        for (const Piece& piece : pieces) load += sizes[piece.type] * piece.copies;
        return weight(kind, load);
    }
};

// An objective over plans: every stock length cut costs its kind's cost, every piece cut its
// item's cost, and, where the stage weighs offcuts, every stock length what its drop weighs. A
// pattern's cost then depends on its load, not only on its pieces one by one.
struct Stage {
    std::vector<std::uint64_t> kind_cost;
    std::vector<std::uint64_t> item_cost;
    bool maximise = false;
    std::optional<OffcutWeight> offcuts = std::nullopt;
};

struct StagedProblem {
    std::vector<ItemType> items;
    std::vector<bool> forced;  // items that must all be cut; the others may be left over
    std::vector<KindOfStock> kinds;
    std::vector<Stage> stages;  // optimised in turn, each holding the values before it
};

struct StageResult {
    std::uint64_t value = 0;
    std::uint64_t bound = 0;  // no plan as good on the stages before passes it
    bool proven = false;
    bool limit_reached = false;  // the stage's share of the time ran out before a proof
};

struct StagedPlan {
    std::vector<Cut> cuts;  // Cut::stock indexes the kinds
    std::vector<StageResult> stages;
};

// What one stock length of the kind cut into these pieces costs by the stage, exactly.
std::uint64_t pattern_value(const Stage& stage, std::size_t kind, std::span<const Piece> pieces);

// A stage's value for the given cuts, exactly.
std::uint64_t stage_value(const Stage& stage, const std::vector<Cut>& cuts);

// The step between a stage's values: the greatest common divisor of its costs.
std::uint64_t gcd_of_costs(const Stage& stage);

// Whether plan a is better than plan b on the stage.
bool better(const Stage& stage, const std::vector<Cut>& a, const std::vector<Cut>& b);

using Held = std::pair<std::size_t, std::uint64_t>;  // a stage and the value it is held at

// Every forced piece cut, no piece cut twice, no counted kind used past its count, no stock
// length over-filled, and every held stage at its value or better.
bool valid(const StagedProblem& problem, const std::vector<Cut>& cuts, const std::vector<Held>& held);

// How many lengths of each kind there are, 0 for the kinds to buy.
std::vector<std::uint64_t> counts_available(const StagedProblem& problem);

}  // namespace cutopt
