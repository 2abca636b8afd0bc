#pragma once

#include "job.h"
#include "plan.h"

namespace cutopt {

// The plan with the fewest standard lengths, or for remnants the most placed piece length and
// then the least remnant length cut into (after the fewest bought lengths, with --buy).
Plan make_plan(const Job& job, double time_limit_s);

}  // namespace cutopt
