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

}  // namespace cutopt
