#pragma once

#include <ostream>

#include "plan.h"

namespace sawplan {

// The statistics, the pieces grouped by length, the cut list per standard length and the
// actual waste. Lengths print as exact thousandths with three decimals.
void print_report(const Plan& plan, std::ostream& out);

}  // namespace sawplan
