#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bin_packing.h"

namespace cutopt {

// Every pattern that wastes at most `waste` of the capacity, or nothing when there are more
// than `limit` of them. A plan with exactly B stock lengths wastes B * capacity - total in all,
// so with waste = that slack these are the only patterns such a plan can use.
std::optional<std::vector<Pattern>> patterns_within_waste(const std::vector<ItemType>& items, std::uint64_t capacity,
                                                          std::uint64_t waste, std::size_t limit);

}  // namespace cutopt
