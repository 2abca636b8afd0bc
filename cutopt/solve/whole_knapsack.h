#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace cutopt {

inline constexpr std::int64_t unreached_load = std::numeric_limits<std::int64_t>::min();

// The knapsack of the proofs, in whole numbers so that it is exact: for every load from 0 to
// `rooms`, the most worth of a pattern of exactly that load (unreached_load where none is), item
// i at most `limit[i]` times. Worths must stay within 2^62 for any pattern. Where the table
// would take more than `most_work` steps, items may repeat without limit instead, which only
// makes patterns richer: a bound or a refutation over them still holds.
std::vector<std::int64_t> worth_by_load(const std::vector<std::uint64_t>& weights, const std::vector<std::int64_t>& worths,
                                        const std::vector<std::uint64_t>& limit, std::uint64_t rooms,
                                        double most_work = 4e8);

}  // namespace cutopt
