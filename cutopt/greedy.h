#pragma once

#include <cstdint>
#include <vector>

#include "bin_packing.h"

namespace cutopt {

// Best fit decreasing: every piece, longest first, into the fullest stock length that holds it.
std::vector<Pattern> best_fit_decreasing(const std::vector<ItemType>& items, std::uint64_t capacity);

}  // namespace cutopt
