/*
 * Builds a first packing by best fit decreasing. Item types are ordered by falling size, and the
 * sort is stable so equal sizes keep their input order. Each piece then goes into the open bin
 * with the least room that still holds it.
 */
#include "greedy.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace cutopt {

std::vector<Pattern> best_fit_decreasing(const std::vector<ItemType>& items, std::uint64_t capacity) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return items[a].size > items[b].size; });
    std::vector<Pattern> bins;
    std::multimap<std::uint64_t, std::size_t> by_room;  // room left -> bin
    for (const std::size_t type : order) {
        for (std::uint64_t n = 0; n < items[type].count; ++n) {
            const std::uint64_t size = items[type].size;
            // This finds the smallest room not below the piece's size, the tightest fit; among
            // equal rooms the earliest entry wins.
            auto fit = by_room.lower_bound(size);
            std::size_t bin = bins.size();
            std::uint64_t room = capacity;
            if (fit != by_room.end()) {
                bin = fit->second;
                room = fit->first;
                by_room.erase(fit);
            } else {
                // When no bin fits, a new empty pattern at index bins.size() starts with the full
                // capacity as its room.
                bins.emplace_back(items.size(), 0);
            }
            ++bins[bin][type];
            by_room.emplace(room - size, bin);
        }
    }
    return bins;
}

}  // namespace cutopt
