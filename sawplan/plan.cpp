#include "plan.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "first_fit_index.h"

namespace sawplan {

void sort_pieces(std::vector<std::uint32_t>& pieces) { std::sort(pieces.begin(), pieces.end(), std::greater<>()); }

// The refinement walk goes from the first fit s to the last length in use and takes the first
// length whose remaining is the least of those strictly greater than the piece, if that is
// less than s's. Lengths before s hold less than the piece and unused ones hold the full
// length, so neither can win: the least (remaining, position) above the piece over all used
// lengths is the walk's choice. `used` holds exactly those pairs.
Plan assign_to_lengths(std::vector<std::uint32_t> sorted_pieces, std::uint32_t standard_length) {
    Plan plan{standard_length, std::move(sorted_pieces), {}, {}};
    const std::size_t count = plan.pieces.size();
    plan.stock_of_piece.resize(count);
    FirstFitIndex first_fit(count, standard_length);
    std::set<std::pair<std::uint32_t, std::size_t>> used;
    auto& remaining = plan.remaining;

    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t piece = plan.pieces[i];
        const std::size_t first = first_fit.first_at_least(piece);
        if (first == remaining.size()) remaining.push_back(standard_length);
        std::size_t best = first;
        const auto tighter = used.upper_bound({piece, SIZE_MAX});
        if (tighter != used.end() && tighter->first < remaining[first]) best = tighter->second;

        used.erase({remaining[best], best});
        remaining[best] -= piece;
        if (remaining[best] > 0) used.insert({remaining[best], best});
        first_fit.set(best, remaining[best]);
        plan.stock_of_piece[i] = best;
    }
    return plan;
}

}  // namespace sawplan
