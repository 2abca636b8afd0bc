#pragma once

#include <optional>
#include <string>

#include "job/job.h"
#include "plan/plan.h"

namespace cutopt {

// The first promise the plan breaks, if any: every piece cut once or listed as not placed, under
// its own name where the job names its pieces, and from stock of its own material; no stock
// length cut into nothing or over-filled (kerf and trim counted); no counted kind cut more often
// than it is there; every objective the value the plan shows, within its bound, and proven only
// at it. Checked on plans a fuzzer makes, and by the tests.
std::optional<std::string> plan_fault(const Job& job, const Plan& plan);

}  // namespace cutopt
