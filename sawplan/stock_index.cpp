/*
 * A first-fit max-tree that also keeps a min over candidates: each node holds the largest
 * remaining length and the least candidate remaining below it, so set updates both in one walk to
 * the root and each query is one descent.
 */
#include "stock_index.h"

#include <algorithm>

namespace sawplan {

StockIndex::StockIndex(std::size_t slots, std::uint32_t full_length) : slots_(slots) {
    while (leaves_ < slots_) leaves_ *= 2;
    // Spare leaves and non-candidates hold no_candidate, so they lose every min to a real
    // candidate.
    nodes_.assign(2 * leaves_, Node{0, no_candidate});
    std::fill_n(nodes_.begin() + static_cast<std::ptrdiff_t>(leaves_), slots_, Node{full_length, no_candidate});
    for (std::size_t node = leaves_ - 1; node > 0; --node) nodes_[node].most = std::max(nodes_[2 * node].most, nodes_[2 * node + 1].most);
}

std::size_t StockIndex::first_at_least(std::uint32_t need) const {
    if (slots_ == 0 || nodes_[1].most < need) return slots_;
    std::size_t node = 1;
    while (node < leaves_) node = nodes_[2 * node].most >= need ? 2 * node : 2 * node + 1;
    return node - leaves_;
}

// A candidate whose remaining is the full 2^32 - 1 thousandths is never tighter than a first
// fit, so that value can mark "no candidate".
std::size_t StockIndex::least_candidate() const {
    if (slots_ == 0 || nodes_[1].least == no_candidate) return slots_;
    std::size_t node = 1;
    while (node < leaves_) node = nodes_[2 * node].least <= nodes_[2 * node + 1].least ? 2 * node : 2 * node + 1;
    return node - leaves_;
}

void StockIndex::set(std::size_t slot, std::uint32_t remaining, bool candidate) {
    std::size_t node = leaves_ + slot;
    nodes_[node] = {remaining, candidate ? remaining : no_candidate};
    for (node /= 2; node > 0; node /= 2) {
        const Node& left = nodes_[2 * node];
        const Node& right = nodes_[2 * node + 1];
        nodes_[node] = {std::max(left.most, right.most), std::min(left.least, right.least)};
    }
}

}  // namespace sawplan
