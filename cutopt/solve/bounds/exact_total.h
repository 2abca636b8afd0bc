#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace cutopt {

// An item of weight and value, to be taken at most `count` times (none: any number of times).
struct WeightedItem {
    std::uint64_t weight = 0;
    std::uint64_t value = 0;
    std::optional<std::uint64_t> count;
};

// The most value of items whose weights add up to exactly `total`: a table over the totals, in
// steps of the weights' greatest common divisor, or where that table would be too large, the
// totals the items reach alone. Nothing when no choice of items makes the total, or when the work
// would take more than `most_work` steps or the memory of a table.
std::optional<std::uint64_t> most_value_at(std::uint64_t total, const std::vector<WeightedItem>& items,
                                           std::uint64_t most_work = 50'000'000);

// Whether most_value_at works the total out by a table within `most_work` steps and a table's
// memory, and so never declines.
bool table_fits(std::uint64_t total, const std::vector<WeightedItem>& items, std::uint64_t most_work = 50'000'000);

}  // namespace cutopt
