#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bin_packing.h"

namespace cutopt {

// A pattern held sparsely: the item types it cuts with their copies, and the length they fill.
// Plans at the bound can use tens of thousands of these, each with a few types of many.
struct TightPattern {
    std::vector<std::pair<std::size_t, std::uint64_t>> pieces;
    std::uint64_t load = 0;
};

// Every pattern that wastes at most `waste` of the capacity, or nothing when there are more
// than `limit` of them. A plan with exactly B stock lengths wastes B * capacity - total in all,
// so with waste = that slack these are the only patterns such a plan can use.
std::optional<std::vector<TightPattern>> patterns_within_waste(const std::vector<ItemType>& items,
                                                               std::uint64_t capacity, std::uint64_t waste,
                                                               std::size_t limit);

}  // namespace cutopt
