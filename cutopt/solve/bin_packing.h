#pragma once

#include <cstdint>
#include <vector>

#include "problem/cut.h"
#include "problem/deadline.h"
#include "problem/outcome.h"
#include "problem/items.h"
#include "problem/progress.h"

namespace cutopt {

// Packs every item into the fewest stock lengths of the given capacity, proving it with a lower
// bound when it can within the time limit. Every item must fit the capacity. Found, with a plan
// that cuts every item once, all from stock kind 0, and the bound: no plan needs fewer lengths.
// The plan is proven where its lengths are the bound.
// `progress`, when given, hears the lengths of the best plan and the bound as they improve.
Outcome pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s,
                    Progress* progress = nullptr);
Outcome pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline,
                    Progress* progress = nullptr);

}  // namespace cutopt
