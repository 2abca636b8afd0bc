#pragma once

#include <cstdint>
#include <vector>

#include "../problem/deadline.h"

namespace cutopt {

// Farley's bound on the whole lengths of capacity `capacity` that cut the demands, from duals of
// the relaxation of "fewest lengths covering the demands", worked out without rounding: the duals
// cut to between 0 and 1 and rounded to whole prices, divided by the worth of the richest pattern
// at those prices (by a knapsack over whole numbers with `by_table`, else by a search), are
// feasible for the dual of the relaxation, so every plan takes at least their worth over the
// demands divided by the richest, rounded up. Any duals give a valid bound; 0 when none follows.
std::uint64_t farley_bound(const std::vector<std::uint64_t>& sizes, const std::vector<double>& duals,
                           const std::vector<std::uint64_t>& demand, std::uint64_t capacity, bool by_table,
                           const Deadline& deadline);

}  // namespace cutopt
