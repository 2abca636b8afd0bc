#pragma once

#include "../job/job.h"
#include "../solve/problem/deadline.h"
#include "plan.h"

namespace cutopt {

// Re-cuts the plan's stock lengths, two at a time, so that their drops gather into offcuts the
// job keeps: the most offcut length, in the fewest offcuts, with the waste in as few lengths as
// can be. The same stock lengths are cut and the same pieces placed, so every other objective
// keeps its value. Stops at the deadline.
void gather_offcuts(const Job& job, Plan& plan, const Deadline& deadline);

// The objectives of kept offcuts, for a plan whose other objectives are set: the kept length with
// an upper bound that holds for every plan alike in those objectives, then how many offcuts hold
// it with a lower bound.
std::vector<Objective> offcut_objectives(const Job& job, const Plan& plan);

}  // namespace cutopt
