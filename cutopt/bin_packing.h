#pragma once

#include <cstdint>
#include <vector>

namespace cutopt {

// Pieces of one length that must all be cut.
struct ItemType {
    std::uint64_t size = 0;   // in the solver's unit (thousandths, kerf included)
    std::uint64_t count = 0;
};

// A pattern: how many pieces of every item type one stock length holds.
using Pattern = std::vector<std::uint64_t>;

struct Packing {
    std::vector<Pattern> bins;         // one pattern per stock length used
    std::uint64_t lower_bound = 0;     // no plan needs fewer stock lengths
    bool proven = false;               // bins.size() == lower_bound
};

// How many pieces of every item type are wanted, and their length in all.
std::vector<std::uint64_t> demands(const std::vector<ItemType>& items);
std::uint64_t total_size(const std::vector<ItemType>& items);

// Packs every item into the fewest stock lengths of the given capacity, proving it with a lower
// bound when it can within the time limit. Every item must fit the capacity.
Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s);

}  // namespace cutopt
