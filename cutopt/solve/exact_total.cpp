#include "exact_total.h"

#include <algorithm>
#include <numeric>

namespace cutopt {

namespace {

constexpr std::uint64_t unreachable = UINT64_MAX;

void relax(std::vector<std::uint64_t>& best, std::size_t from, std::size_t to, std::uint64_t value) {
    if (best[from] != unreachable) {
        const std::uint64_t reached = best[from] + value;
        if (best[to] == unreachable || reached > best[to]) best[to] = reached;
    }
}

std::uint64_t step_of(const std::vector<WeightedItem>& items) {
    std::uint64_t step = 0;
    for (const WeightedItem& item : items) {
        if (item.weight > 0 && item.count.value_or(1) > 0) step = std::gcd(step, item.weight);
    }
    return step;
}

}  // namespace

bool table_fits(std::uint64_t total, const std::vector<WeightedItem>& items, std::uint64_t most_work) {
    const std::uint64_t step = step_of(items);
    if (total == 0 || step == 0 || total % step != 0) return true;  // no table needed
    const std::uint64_t size = total / step;
    std::uint64_t work = 0;
    for (const WeightedItem& item : items) work += size * (item.count ? 64 : 1);
    return size <= most_work && work <= most_work;
}

std::optional<std::uint64_t> most_value_at(std::uint64_t total, const std::vector<WeightedItem>& items,
                                           std::uint64_t most_work) {
    const std::uint64_t step = step_of(items);
    if (total == 0) return 0;
    if (step == 0 || total % step != 0 || !table_fits(total, items, most_work)) return std::nullopt;
    const std::uint64_t size = total / step;
    std::vector<std::uint64_t> best(size + 1, unreachable);
    best[0] = 0;
    for (const WeightedItem& item : items) {
        if (item.weight == 0 || item.count.value_or(1) == 0) continue;
        const std::size_t weight = item.weight / step;
        if (!item.count) {
            for (std::size_t w = weight; w <= size; ++w) relax(best, w - weight, w, item.value);
            continue;
        }
        // A bounded count as chunks of 1, 2, 4, ... copies, each taken once.
        std::uint64_t left = std::min(*item.count, size / weight);
        for (std::uint64_t chunk = 1; left > 0; chunk *= 2) {
            const std::uint64_t copies = std::min(chunk, left);
            left -= copies;
            const std::size_t span = weight * copies;
            for (std::size_t w = size; w >= span; --w) relax(best, w - span, w, item.value * copies);
        }
    }
    if (best[size] == unreachable) return std::nullopt;
    return best[size];
}

}  // namespace cutopt
