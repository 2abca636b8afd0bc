#pragma once

#include <cstdint>
#include <vector>

#include "cut.h"
#include "progress.h"

namespace cutopt {

// Pieces of one length that must all be cut.
struct ItemType {
    std::uint64_t size = 0;   // in the solver's unit (thousandths, kerf included)
    std::uint64_t count = 0;
};

// A pattern held densely: how many pieces of every item type one stock length holds. Only for
// jobs of few types; plans are held as cuts.
using Pattern = std::vector<std::uint64_t>;

struct Packing {
    std::vector<Cut> cuts;             // every item cut once, all from stock kind 0
    std::uint64_t lower_bound = 0;     // no plan needs fewer stock lengths
    bool proven = false;               // the cuts use lower_bound stock lengths
    bool limit_reached = false;        // not proven because the time limit stopped the search

    std::uint64_t lengths() const { return lengths_of(cuts); }
};

// How many pieces of every item type are wanted, and their length in all.
std::vector<std::uint64_t> demands(const std::vector<ItemType>& items);
std::uint64_t total_size(const std::vector<ItemType>& items);

// The item type of the longest piece still wanted (the first of equals), or items.size() if none is.
std::size_t longest_wanted(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand);

// The pattern's nonzero entries.
std::vector<Piece> sparse(const Pattern& pattern);

// Packs every item into the fewest stock lengths of the given capacity, proving it with a lower
// bound when it can within the time limit. Every item must fit the capacity.
// `progress`, when given, hears the lengths of the best plan and the bound as they improve.
Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s,
                    Progress* progress = nullptr);

}  // namespace cutopt
