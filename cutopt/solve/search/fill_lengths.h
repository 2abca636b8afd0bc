#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"
#include "../problem/deadline.h"
#include "../pricing/tight_patterns.h"
#include "../problem/outcome.h"

namespace cutopt {

// Looks for a plan that cuts every item from at most `lengths` stock lengths, given `pool`: every
// pattern that wastes at most the slack of that many lengths. The search fills the length of the
// longest piece left with each pattern in turn (search/fill_longest.h), and proves branches empty
// with the linear relaxation over the patterns still usable, so it both finds plans and proves that
// none exist (a branch and bound over an enumerated pattern set).
Outcome fill_lengths(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                      const PatternPool& pool, const Deadline& deadline);

}  // namespace cutopt
