#pragma once

#include <cstdint>
#include <vector>

#include "bin_packing.h"
#include "completion_search.h"
#include "deadline.h"

namespace cutopt {

// Decides whether every item can be cut from `lengths` stock lengths, by branch and price on the
// relaxation over every pattern wasting at most their slack. Branches bound the flow on one arc
// of the patterns read as paths of loads (how many stock lengths cut a copy of a type from a
// given load), so that the knapsack over loads still prices every node, with each arc's dual.
// A node whose relaxation is refuted (checked in whole numbers) has no plan; one whose arc flows
// are all whole numbers is a plan. So, run to its end, the search either finds a plan or proves
// there is none: the bound above the rounded-up relaxation. `start` gives patterns to begin with.
Completion branch_on_arcs(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                          const std::vector<std::vector<Piece>>& start, const Deadline& deadline);

}  // namespace cutopt
