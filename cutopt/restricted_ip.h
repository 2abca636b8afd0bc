#pragma once

#include <cstdint>
#include <vector>

#include "bin_packing.h"
#include "deadline.h"

namespace cutopt {

struct PatternPlan {
    std::vector<Pattern> bins;  // empty when no plan was found
    bool complete = false;      // the search ran to its end: no better plan over these patterns
};

// CBC on the integer program over the given patterns: the fewest copies that cover the demands.
// Only plans with fewer than `fewer_than` patterns are sought.
PatternPlan best_over_patterns(const std::vector<Pattern>& patterns, const std::vector<std::uint64_t>& demand,
                               std::size_t fewer_than, const Deadline& deadline);

}  // namespace cutopt
