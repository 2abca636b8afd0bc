#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../problem/cut.h"
#include "../problem/deadline.h"
#include "load_knapsack.h"

namespace cutopt {

// Every nonempty pattern within the capacity (at most limit[i] of item i) whose worth, the sum of
// its items' values, is at least `least_worth`, in whole numbers; nothing when there are more than
// `most` of them, or the search runs too long. Given whole-number prices from the duals of a
// relaxation, these are all the patterns a plan better than a known one can use, so a search
// over them alone is a proof.
std::optional<std::vector<std::vector<Piece>>> patterns_worth(const std::vector<std::uint64_t>& weights,
                                                              const std::vector<Worth>& values,
                                                              const std::vector<std::uint64_t>& limit,
                                                              std::uint64_t capacity, Worth least_worth,
                                                              std::size_t most, const Deadline& deadline);

// The most partial patterns a search visits unless told fewer.
inline constexpr std::uint64_t most_search_visits = 20'000'000;

// The richest pattern within the capacity, at most limit[i] of item i, and its worth (0 and no
// pieces when none is worth more than nothing): the same search as a branch and bound, needing no
// table over the loads, so that stock of any length is priced. In `Worth` it is exact, for proofs;
// in double, for pricing. Nothing when the search runs too long, or visits more than `most_visits`
// partial patterns.
template <typename Value>
struct Richest {
    Value worth = 0;
    std::vector<Piece> pieces;
};

template <typename Value>
std::optional<Richest<Value>> richest_pattern(const std::vector<std::uint64_t>& weights, const std::vector<Value>& values,
                                              const std::vector<std::uint64_t>& limit, std::uint64_t capacity,
                                              const Deadline& deadline, std::uint64_t most_visits = most_search_visits);

}  // namespace cutopt
