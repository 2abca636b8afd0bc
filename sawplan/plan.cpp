#include "plan.h"

#include <algorithm>
#include <queue>
#include <utility>

#include "stock_index.h"

namespace sawplan {

// Longest first, by an LSD radix sort on 16-bit digits: linear in the number of pieces.
void sort_pieces(std::vector<std::uint32_t>& pieces) {
    std::vector<std::uint32_t> buffer(pieces.size());
    std::vector<std::size_t> starts(65537);
    for (const int shift : {0, 16}) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const std::uint32_t p : pieces) ++starts[0xFFFF - ((p >> shift) & 0xFFFF) + 1];
        for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
        for (const std::uint32_t p : pieces) buffer[starts[0xFFFF - ((p >> shift) & 0xFFFF)]++] = p;
        pieces.swap(buffer);
    }
}

// The refinement walk goes from the first fit s to the last length in use and takes the first
// length whose remaining is the least of those strictly greater than the piece, if that is
// less than s's. Lengths before s hold less than the piece and unused ones hold the full
// length, so neither can win: the first of the least remaining lengths above the piece, over
// all lengths in use, is the walk's choice.
//
// Those lengths are the index's candidates. As the pieces come longest first, a length whose
// remaining is not above the current piece waits in a heap until a shorter piece comes.
Plan assign_to_lengths(std::vector<std::uint32_t> sorted_pieces, std::uint32_t standard_length) {
    Plan plan{standard_length, std::move(sorted_pieces), {}, {}};
    const std::size_t count = plan.pieces.size();
    plan.stock_of_piece.resize(count);
    StockIndex index(count, standard_length);
    std::priority_queue<std::pair<std::uint32_t, std::size_t>> waiting;  // (remaining, length), most first
    std::size_t lengths_used = 0;

    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t piece = plan.pieces[i];
        for (; !waiting.empty() && waiting.top().first > piece; waiting.pop()) {
            const auto [remaining, stock] = waiting.top();
            if (index.remaining(stock) == remaining) index.set(stock, remaining, true);
        }
        const std::size_t first = index.first_at_least(piece);
        const std::size_t tighter = index.least_candidate();
        const bool moves = tighter != index.size() && index.remaining(tighter) < index.remaining(first);
        const std::size_t best = moves ? tighter : first;

        const std::uint32_t left = index.remaining(best) - piece;
        index.set(best, left, left > piece);
        if (left <= piece && left > 0) waiting.emplace(left, best);
        plan.stock_of_piece[i] = best;
        lengths_used = std::max(lengths_used, best + 1);
    }
    for (std::size_t stock = 0; stock < lengths_used; ++stock) plan.remaining.push_back(index.remaining(stock));
    return plan;
}

}  // namespace sawplan
