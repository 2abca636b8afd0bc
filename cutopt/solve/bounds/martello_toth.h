#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"

namespace cutopt {

// Martello and Toth's bound L2, which is never below the total length divided by the capacity.
std::uint64_t combinatorial_bound(const std::vector<ItemType>& items, std::uint64_t capacity);

}  // namespace cutopt
