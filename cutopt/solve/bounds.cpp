#include "bounds.h"

#include <algorithm>

namespace cutopt {

namespace {

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// For a threshold k: items longer than capacity - k each need a stock length of their own, and
// so do items longer than half; items of at least k fill the room those leave, then more.
std::uint64_t bound_at(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t k) {
    std::uint64_t alone = 0, large = 0, large_size = 0, small_size = 0;
    for (const ItemType& item : items) {
        if (item.size > capacity - k) {
            alone += item.count;
        } else if (2 * item.size > capacity) {
            large += item.count;
            large_size += item.count * item.size;
        } else if (item.size >= k) {
            small_size += item.count * item.size;
        }
    }
    const std::uint64_t room = large * capacity - large_size;
    return alone + large + (small_size > room ? ceil_div(small_size - room, capacity) : 0);
}

}  // namespace

std::uint64_t combinatorial_bound(const std::vector<ItemType>& items, std::uint64_t capacity) {
    std::uint64_t best = ceil_div(total_size(items), capacity);
    best = std::max(best, bound_at(items, capacity, 0));
    for (const ItemType& item : items) {
        if (2 * item.size <= capacity) best = std::max(best, bound_at(items, capacity, item.size));
    }
    return best;
}

}  // namespace cutopt
