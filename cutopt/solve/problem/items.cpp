#include "items.h"

namespace cutopt {

std::vector<std::uint64_t> demands(const std::vector<ItemType>& items) {
    std::vector<std::uint64_t> demand;
    for (const ItemType& item : items) demand.push_back(item.count);
    return demand;
}

std::size_t longest_wanted(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand) {
    std::size_t longest = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (demand[i] > 0 && (longest == items.size() || items[i].size > items[longest].size)) longest = i;
    }
    return longest;
}

std::vector<Piece> sparse(const Pattern& pattern) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] > 0) pieces.push_back({i, pattern[i]});
    }
    return pieces;
}

std::uint64_t total_size(const std::vector<ItemType>& items) {
    std::uint64_t total = 0;
    for (const ItemType& item : items) total += item.size * item.count;
    return total;
}

}  // namespace cutopt
