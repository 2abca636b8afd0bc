#pragma once

#include <cstdint>

#include "../problem/stages.h"

namespace cutopt {

// For a least that costs stock lengths only: the pieces that must be cut need stock lengths whose
// capacities add up to their sizes at least, and no such set of whole lengths costs less than
// the least a branch and bound over the counts of each kind finds (the covering knapsack), or,
// where that search runs past its nodes, the cheapest capacity taken first, fractionally (its
// relaxation), rounded up. It bounds every plan, with no relaxation solved; it is what a job too
// large to price keeps. 0 for any other stage.
std::uint64_t volume_bound(const StagedProblem& problem, const Stage& stage);

// Before any relaxation: the volume bound for a least, and every piece that fits for a most.
std::uint64_t trivial_bound(const StagedProblem& problem, const Stage& stage);

}  // namespace cutopt
