/*
 * A max-tree over the slots' remaining lengths: the first fitting slot is found by one descent
 * from the root, and set updates one leaf-to-root path.
 */
#include "first_fit_index.h"

#include <algorithm>

namespace sawplan {

FirstFitIndex::FirstFitIndex(std::size_t slots, std::uint32_t full_length) : slots_(slots) {
    while (leaves_ < slots_) leaves_ *= 2;
    max_.assign(2 * leaves_, 0);
    std::fill_n(max_.begin() + static_cast<std::ptrdiff_t>(leaves_), slots_, full_length);
    for (std::size_t node = leaves_ - 1; node > 0; --node) max_[node] = std::max(max_[2 * node], max_[2 * node + 1]);
}

std::size_t FirstFitIndex::first_at_least(std::uint32_t need) const {
    if (slots_ == 0 || max_[1] < need) return slots_;
    // Each step keeps a subtree whose maximum reaches need, preferring the left one, so the leaf
    // reached is the first such slot.
    std::size_t node = 1;
    while (node < leaves_) node = max_[2 * node] >= need ? 2 * node : 2 * node + 1;
    return node - leaves_;
}

void FirstFitIndex::set(std::size_t slot, std::uint32_t remaining) {
    std::size_t node = leaves_ + slot;
    max_[node] = remaining;
    for (node /= 2; node > 0; node /= 2) max_[node] = std::max(max_[2 * node], max_[2 * node + 1]);
}

}  // namespace sawplan
