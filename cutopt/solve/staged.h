#pragma once

#include <vector>

#include "problem/stages.h"
#include "problem/deadline.h"
#include "problem/progress.h"

namespace cutopt {

// Plans the cuts for every stage in turn: column generation over all kinds (a knapsack per kind
// prices the patterns) bounds each stage, and CBC searches the generated patterns from the best
// plan so far. Every forced item must fit some kind of unlimited stock. Where the first stage
// counts or prices the lengths of the one kind there is, as many as needed (bin packing, the
// one-stage case), the bin packing solver settles it, with its proofs for jobs of any size.
// `progress`, when given, hears which stage is worked on, with its best value and bound.
StagedPlan solve_staged(const StagedProblem& problem, const Deadline& deadline, Progress* progress = nullptr);

}  // namespace cutopt
