#pragma once

#include "../job/job.h"
#include "plan.h"

namespace cutopt {

// Gives every piece of the plan a name of the job's named pieces of its length, in the job's
// order, and so the pieces left over too. A pattern whose lengths take pieces of different names
// is split into patterns of one naming each; there are at most as many more patterns as names.
// Each pattern's pieces are then in the order they are cut: longest first, names in job order.
void name_pieces(const Job& job, Plan& plan);

}  // namespace cutopt
