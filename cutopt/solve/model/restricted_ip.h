#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"
#include "../problem/deadline.h"

namespace cutopt {

struct PatternPlan {
    std::vector<Cut> cuts;  // empty when no plan was found
    bool complete = false;  // the search ran to its end: no better plan over these patterns
};

// CBC on the integer program over the given patterns: the fewest copies that cover the demands.
// Only plans with fewer than `fewer_than` stock lengths are sought.
PatternPlan best_over_patterns(const std::vector<std::vector<Piece>>& patterns, const std::vector<std::uint64_t>& demand,
                               std::uint64_t fewer_than, const Deadline& deadline);

// Takes `times` copies of a pattern, each cut down to what is still wanted, into `cuts`, and
// lowers the demands by what they cut. Copies that hold nothing still wanted are left out.
void take_copies(const std::vector<Piece>& pattern, std::uint64_t times, std::vector<std::uint64_t>& demand,
                 std::vector<Cut>& cuts);

}  // namespace cutopt
