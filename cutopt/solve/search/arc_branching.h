#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "../problem/items.h"
#include "../problem/cut.h"
#include "../problem/deadline.h"
#include "../problem/outcome.h"

namespace cutopt {

// Stock lengths of one capacity, and how many of them a plan may cut.
struct StockCount {
    std::uint64_t capacity = 0;
    std::uint64_t count = 0;
};

// Decides whether every item can be cut from the given stock, by branch and price on the
// relaxation over every pattern that wastes at most the stock's slack (what it holds beyond the
// items). Patterns are read as paths of loads, each copy of a piece an arc from the load before
// it (pieces longest first) and the stock length an arc from the load it ends at; a branch bounds
// the flow on one arc, so that a knapsack over loads still prices every node, with each arc's
// dual. A node whose relaxation is refuted (checked in whole numbers) has no plan; one whose arc
// flows are all whole numbers is a plan. So, run to its end, the search either finds a plan or
// proves there is none. Jobs whose table of item types by loads would be too large are left
// undecided; `start`, when given, is asked for patterns to begin with only once the job is known
// not to be, as finding them may take work of its own.
// The search also stops, undecided, once its pricing has filled `work_budget` cells of the
// knapsack's tables, so that with time enough it decides the same at any time limit.
using PatternSource = std::function<std::vector<std::vector<Piece>>()>;
Outcome branch_on_arcs(const std::vector<ItemType>& items, const std::vector<StockCount>& stock,
                           const PatternSource& start, const Deadline& deadline,
                           double work_budget = std::numeric_limits<double>::infinity());

}  // namespace cutopt
