/*
 * Finds a plan that cuts every item exactly and uses at most counts[k] lengths of each kind k. It
 * runs the pattern program's integer search over the given patterns and checks the result in whole
 * numbers before returning it. The pool overload flattens each kind's pool into patterns tagged
 * with that kind, then calls the list overload.
 */
#include "cut_within.h"

#include <algorithm>
#include <cmath>

#include "pattern_program.h"

namespace cutopt {

// Totals each item's pieces over all cuts, as copies times the cut's times, along with the lengths
// used of each kind. Example: two copies of item 0 in a cut taken 3 times count 6 pieces.
bool cuts_exactly(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& counts,
                  const std::vector<Cut>& cuts) {
    std::vector<std::uint64_t> cut(items.size(), 0), used(counts.size(), 0);
    for (const Cut& taken : cuts) {
        for (const Piece& piece : taken.pieces) cut[piece.type] += piece.copies * taken.times;
        used[taken.stock] += taken.times;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (cut[i] != items[i].count) return false;
    }
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (used[k] > counts[k]) return false;
    }
    return true;
}

Outcome cut_within(const std::vector<ItemType>& items, const std::vector<Cut>& patterns,
                   const std::vector<std::uint64_t>& counts, const Deadline& deadline, std::optional<int> stall_nodes) {
    PatternProgram program(exact_rows(items, counts));
    std::vector<std::size_t> pattern_of_column;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        // A kind with a count of zero adds no columns, so pattern_of_column maps each program
        // column back to its pattern.
        if (counts[patterns[p].stock] == 0) continue;
        // Any plan within the counts will do: the search stops at the first.
        program.add_pattern(patterns[p].stock, patterns[p].pieces, 0.0);
        pattern_of_column.push_back(p);
    }
    program.stall_nodes = stall_nodes;
    const IntegerSolution found = search_patterns(program, deadline);
    // No solution is a proof only when the search found the program infeasible; otherwise, such as
    // at the deadline, the answer is unknown.
    if (found.values.empty()) return found.infeasible ? Outcome::none() : Outcome{};
    std::vector<Cut> cuts;
    for (std::size_t c = 0; c < pattern_of_column.size(); ++c) {
        const double value = std::round(found.values[c]);
        if (value < 1.0) continue;
        cuts.push_back(patterns[pattern_of_column[c]]);
        // The cut's times come from the solution, whatever the pattern carried.
        cuts.back().times = static_cast<std::uint64_t>(value);
    }
    // A rounded solution that does not cut exactly, or that has no cuts, yields an empty Outcome
    // rather than a proof of none.
    return cuts_exactly(items, counts, cuts) && !cuts.empty() ? Outcome::found_plan(std::move(cuts)) : Outcome{};
}

Outcome cut_within(const std::vector<ItemType>& items, const std::vector<PatternPool>& pools,
                   const std::vector<std::uint64_t>& counts, const Deadline& deadline, std::optional<int> stall_nodes) {
    std::vector<Cut> patterns;
    for (std::size_t k = 0; k < pools.size(); ++k) {
        // Pools of kinds with no lengths are left out, as the list overload would drop them
        // anyway.
        if (counts[k] == 0) continue;
        for (std::size_t p = 0; p < pools[k].size(); ++p) {
            const auto pieces = pools[k].pieces(p);
            patterns.push_back({k, {pieces.begin(), pieces.end()}, 0});
        }
    }
    return cut_within(items, patterns, counts, deadline, stall_nodes);
}

}  // namespace cutopt
