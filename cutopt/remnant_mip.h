#pragma once

#include "job.h"
#include "plan.h"

namespace cutopt {

// The remnant objectives in turn, each an integer program solved by CBC with the optimum of
// the ones before it held fixed: the fewest bought lengths (with --buy), the most placed piece
// length, the least remnant length cut into.
Plan remnant_plan(const Job& job, double time_limit_s);

}  // namespace cutopt
