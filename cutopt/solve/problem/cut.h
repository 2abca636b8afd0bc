#pragma once

#include <cstdint>
#include <vector>

namespace cutopt {

// One item type of a pattern and how many of it the pattern cuts.
struct Piece {
    std::size_t type = 0;
    std::uint64_t copies = 0;
};

// A cutting pattern and how many stock lengths are cut that way. Plans are held by multiplicity,
// so that their size grows with the distinct patterns, never with the pieces or the lengths.
struct Cut {
    std::size_t stock = 0;      // the stock kind cut
    std::vector<Piece> pieces;  // each type at most once, none with 0 copies
    std::uint64_t times = 0;
};

// How many stock lengths the cuts use in all.
std::uint64_t lengths_of(const std::vector<Cut>& cuts);

// Cuts alike (same stock kind and pieces) merged into one, so that a plan lists each pattern once.
std::vector<Cut> merged(std::vector<Cut> cuts);

}  // namespace cutopt
