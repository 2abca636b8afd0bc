#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "items.h"

namespace cutopt {

// Stock lengths alike: their capacity and how many there are (none: as many as needed).
struct KindOfStock {
    std::uint64_t capacity = 0;
    std::optional<std::uint64_t> available;
};

// An objective over plans: every stock length cut costs its kind's cost, every piece cut its
// item's cost.
struct Stage {
    std::vector<std::uint64_t> kind_cost;
    std::vector<std::uint64_t> item_cost;
    bool maximise = false;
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
