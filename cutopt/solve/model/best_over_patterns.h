#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"
#include "../problem/deadline.h"
#include "../problem/outcome.h"
#include "master.h"

namespace cutopt {


// CBC on the integer program over the given patterns (the restricted master problem solved in
// integers, as operations research calls it): the fewest copies that cover the demands.
// Only plans with fewer than `fewer_than` stock lengths are sought.
Outcome best_over_patterns(std::span<const PatternColumn> patterns, const std::vector<std::uint64_t>& demand,
                               std::uint64_t fewer_than, const Deadline& deadline);

}  // namespace cutopt
