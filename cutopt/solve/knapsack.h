#pragma once

#include <cstdint>
#include <vector>

#include "bin_packing.h"

namespace cutopt {

// The tables of best_pattern, kept between calls so that pricing allocates nothing.
struct KnapsackTables {
    std::vector<double> best;
    std::vector<std::uint64_t> taken;  // one bit row per copy, one bit per room
};

// The pattern of greatest total value that fits the capacity, at most `limit[i]` of item i.
// Weights must be small enough for a table over the capacity.
Pattern best_pattern(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                     const std::vector<std::uint64_t>& limit, std::uint64_t capacity, double& value,
                     KnapsackTables& tables);

}  // namespace cutopt
