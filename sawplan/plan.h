#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sawplan {

// Which standard length every piece is cut from.
struct Plan {
    std::uint32_t standard_length = 0;
    std::vector<std::uint32_t> pieces;          // longest first
    std::vector<std::size_t> stock_of_piece;    // for each piece, its standard length, from 0
    std::vector<std::uint32_t> remaining;       // what is left of each standard length used
};

// Orders the pieces longest first.
void sort_pieces(std::vector<std::uint32_t>& pieces);

// Places the sorted pieces, each on the first standard length that holds it, then moves it to
// the later length in use with the least room that is still strictly greater than the piece,
// if that is less than the first one's. Every piece must fit a standard length.
Plan assign_to_lengths(std::vector<std::uint32_t> sorted_pieces, std::uint32_t standard_length);

}  // namespace sawplan
