#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "items.h"

namespace cutopt {

// A number of pieces of one item taken together: counts are split into copies of 1, 2, 4, ...
struct KnapsackCopy {
    std::size_t item;
    std::uint64_t times;
};

// The tables of a knapsack, kept between calls so that pricing allocates nothing. They answer
// for every room up to the capacity they were filled for.
struct KnapsackTables {
    std::vector<double> best;          // the most value within each room
    std::vector<std::uint64_t> taken;  // one bit row per copy, one bit per room
    std::vector<KnapsackCopy> copies;
    std::size_t row_words = 0;
};

// Fills the tables: at most `limit[i]` of item i, every room up to the capacity. With exact
// loads, the value of a room is that of the best pattern that fills it exactly (unreached
// rooms are marked so), and items of no value take part.
void fill_knapsack(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                   const std::vector<std::uint64_t>& limit, std::uint64_t capacity, KnapsackTables& tables,
                   bool exact_loads = false);

// Of tables filled for exact loads: the reached load from `low` to `high` of the greatest value.
std::optional<std::uint64_t> best_load_within(const KnapsackTables& tables, std::uint64_t low, std::uint64_t high);

// The pattern of greatest value within `room`, at most the capacity the tables were filled for.
Pattern read_knapsack(const KnapsackTables& tables, const std::vector<std::uint64_t>& weights, std::uint64_t room,
                      double& value);

// The pattern of greatest total value that fits the capacity, at most `limit[i]` of item i.
// Weights must be small enough for a table over the capacity.
Pattern best_pattern(const std::vector<std::uint64_t>& weights, const std::vector<double>& values,
                     const std::vector<std::uint64_t>& limit, std::uint64_t capacity, double& value,
                     KnapsackTables& tables);

}  // namespace cutopt
