#pragma once

#include <cstdint>
#include <vector>

#include "problem/cut.h"
#include "problem/deadline.h"
#include "problem/items.h"
#include "problem/progress.h"

namespace cutopt {

struct Packing {
    std::vector<Cut> cuts;             // every item cut once, all from stock kind 0
    std::uint64_t lower_bound = 0;     // no plan needs fewer stock lengths
    bool proven = false;               // the cuts use lower_bound stock lengths
    bool limit_reached = false;        // not proven because the time limit stopped the search

    std::uint64_t lengths() const { return lengths_of(cuts); }
};

// Packs every item into the fewest stock lengths of the given capacity, proving it with a lower
// bound when it can within the time limit. Every item must fit the capacity.
// `progress`, when given, hears the lengths of the best plan and the bound as they improve.
Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s,
                    Progress* progress = nullptr);
Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline,
                    Progress* progress = nullptr);

}  // namespace cutopt
