#include "martello_toth.h"

#include <algorithm>

namespace cutopt {

namespace {

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// Items by size, with running totals of their counts and lengths, so that every threshold of the
// bound costs a few binary searches instead of a pass over the items.
class SizeTable {
public:
    explicit SizeTable(const std::vector<ItemType>& items) : items_(items) {
        std::ranges::sort(items_, {}, &ItemType::size);
        counts_.push_back(0);
        lengths_.push_back(0);
        for (const ItemType& item : items_) {
            counts_.push_back(counts_.back() + item.count);
            lengths_.push_back(lengths_.back() + item.count * item.size);
        }
    }

    // The first item longer than `size`, and the first at least `size` long.
    std::size_t above(std::uint64_t size) const {
        return static_cast<std::size_t>(std::ranges::upper_bound(items_, size, {}, &ItemType::size) - items_.begin());
    }
    std::size_t from(std::uint64_t size) const {
        return static_cast<std::size_t>(std::ranges::lower_bound(items_, size, {}, &ItemType::size) - items_.begin());
    }
    std::uint64_t count(std::size_t first, std::size_t last) const { return counts_[last] - counts_[first]; }
    std::uint64_t length(std::size_t first, std::size_t last) const { return lengths_[last] - lengths_[first]; }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<ItemType> items_;
    std::vector<std::uint64_t> counts_, lengths_;
};

// For a threshold k of at most half the capacity: items longer than capacity - k each need a
// stock length of their own, and so do items longer than half; items of at least k fill the
// room those leave, then more.
std::uint64_t bound_at(const SizeTable& table, std::uint64_t capacity, std::uint64_t k) {
    const std::size_t half = table.above(capacity / 2), alone_from = table.above(capacity - k), small = table.from(k);
    const std::uint64_t alone = table.count(alone_from, table.size());
    const std::uint64_t large = table.count(half, alone_from);
    const std::uint64_t room = large * capacity - table.length(half, alone_from);
    const std::uint64_t small_size = small < half ? table.length(small, half) : 0;
    return alone + large + (small_size > room ? ceil_div(small_size - room, capacity) : 0);
}

}  // namespace

std::uint64_t combinatorial_bound(const std::vector<ItemType>& items, std::uint64_t capacity) {
    const SizeTable table(items);
    std::uint64_t best = ceil_div(total_size(items), capacity);
    best = std::max(best, bound_at(table, capacity, 0));
    for (const ItemType& item : items) {
        if (2 * item.size <= capacity) best = std::max(best, bound_at(table, capacity, item.size));
    }
    return best;
}

}  // namespace cutopt
