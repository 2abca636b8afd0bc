#pragma once

#include <vector>

#include "problem/stages.h"
#include "problem/deadline.h"
#include "problem/progress.h"

namespace cutopt {

// Plans the cuts for every stage in turn: column generation over all kinds (a knapsack per kind
// prices the patterns) bounds each stage, and CBC searches the generated patterns from the best
// plan so far. Every forced item must fit some kind of unlimited stock.
// `progress`, when given, hears which stage is worked on, with its best value and bound.
// `solved`, when given, is a plan whose first stages another solver settled, with their results:
// those stages are held at its values, and the rest planned from it.
StagedPlan solve_staged(const StagedProblem& problem, const Deadline& deadline, Progress* progress = nullptr,
                        const StagedPlan* solved = nullptr);

}  // namespace cutopt
