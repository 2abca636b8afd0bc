#pragma once

#include "../job/job.h"
#include "plan.h"
#include "../solve/problem/deadline.h"
#include "../solve/problem/progress.h"

namespace cutopt {

// The best plan for the job within the time limit, with every objective's bound. Objectives in
// order: the least price of stock bought (the fewest lengths when there is one kind to buy);
// for remnant files then the most piece length placed and the least remnant length cut into.
// `progress`, when given, hears the objectives' names and where the search stands.
Plan make_plan(const Job& job, double time_limit_s, Progress* progress = nullptr);
// The same within the deadline's work and time: with time to spare, the plan is the work's alone.
Plan make_plan(const Job& job, const Deadline& deadline, Progress* progress = nullptr);

// The deadline for a time limit of which `spent` seconds are gone: the work follows from the
// limit alone, so that a run gives the same plan however long the steps before took, and the
// clock has what is left. CBC notices the clock only between steps of its search: a margin keeps
// the run within it.
Deadline planning_deadline(double time_limit_s, double spent = 0.0);

}  // namespace cutopt
