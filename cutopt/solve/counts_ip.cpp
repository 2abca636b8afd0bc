/*
 * Decides whether given counts of stock lengths per kind can cut every item exactly, by an integer
 * program over stored patterns solved with CBC. Each pattern of a kind with lengths becomes a
 * column, and rows fix the item counts and cap each kind's use. The solution is rounded into cuts
 * and kept only where cuts_exactly confirms it.
 */
#include "counts_ip.h"

#include <algorithm>
#include <cmath>

#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/OsiClpSolverInterface.hpp>

#include "cbc_search.h"

namespace cutopt {

bool cuts_exactly(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& counts,
                  const std::vector<Cut>& cuts) {
    std::vector<std::uint64_t> cut(items.size(), 0), used(counts.size(), 0);
    for (const Cut& taken : cuts) {
        for (const Piece& piece : taken.pieces) cut[piece.type] += piece.copies * taken.times;
        used[taken.stock] += taken.times;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Exactness is required: cutting too many of an item fails just as cutting too few does.
        if (cut[i] != items[i].count) return false;
    }
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (used[k] > counts[k]) return false;
    }
    return true;
}

CountsSearch cut_within(const std::vector<ItemType>& items, const std::vector<PatternPool>& pools,
                        const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
    // Item rows come first, fixed to each demand; the row of kind k follows at items.size() + k,
    // between 0 and that kind's count.
    std::vector<double> row_lower, row_upper;
    for (const ItemType& item : items) {
        row_lower.push_back(static_cast<double>(item.count));
        row_upper.push_back(static_cast<double>(item.count));
    }
    for (const std::uint64_t count : counts) {
        row_lower.push_back(0.0);
        row_upper.push_back(static_cast<double>(count));
    }
    std::vector<int> starts{0}, rows;
    std::vector<double> elements;
    std::vector<std::pair<std::size_t, std::size_t>> column_of;  // kind, pattern
    for (std::size_t k = 0; k < pools.size(); ++k) {
        // A kind with no lengths adds no columns, so none of its patterns can be chosen.
        if (counts[k] == 0) continue;
        for (std::size_t p = 0; p < pools[k].size(); ++p) {
            for (const Piece& piece : pools[k].pieces(p)) {
                rows.push_back(static_cast<int>(piece.type));
                elements.push_back(static_cast<double>(piece.copies));
            }
            rows.push_back(static_cast<int>(items.size() + k));
            elements.push_back(1.0);
            starts.push_back(static_cast<int>(rows.size()));
            column_of.emplace_back(k, p);
        }
    }
    const auto n = static_cast<int>(column_of.size());
    std::vector<int> lengths;
    // Column c spans entries starts[c] to starts[c+1]; lengths gives CoinPackedMatrix the number
    // of entries in each column.
    for (int c = 0; c < n; ++c) lengths.push_back(starts[static_cast<std::size_t>(c) + 1] - starts[static_cast<std::size_t>(c)]);
    const CoinPackedMatrix matrix(true, static_cast<int>(row_lower.size()), n, static_cast<CoinBigIndex>(elements.size()),
                                  elements.data(), rows.data(), starts.data(), lengths.data());
    // Every column costs 1 per length cut, so the search favours fewer lengths in total.
    const std::vector<double> cost(static_cast<std::size_t>(n), 1.0);
    OsiClpSolverInterface solver;
    solver.loadProblem(matrix, nullptr, nullptr, cost.data(), row_lower.data(), row_upper.data());
    const auto cbc = integer_search(solver, deadline);
    CbcModel& model = *cbc;
    model.branchAndBound();
    CountsSearch search;
    if (model.bestSolution() == nullptr) {
        // Without a solution, the question is settled only when CBC proved infeasibility; a stop
        // at the deadline leaves decided false.
        search.decided = model.isProvenInfeasible();
        return search;
    }
    for (int c = 0; c < n; ++c) {
        // CBC reports integer values as doubles, so they are rounded; columns below 1 go unused.
        const double value = std::round(model.bestSolution()[c]);
        if (value < 1.0) continue;
        const auto [k, p] = column_of[static_cast<std::size_t>(c)];
        const auto pieces = pools[k].pieces(p);
        search.cuts.push_back({k, {pieces.begin(), pieces.end()}, static_cast<std::uint64_t>(value)});
    }
    // A rounded solution that fails the exact check is discarded and counts as undecided.
    if (!cuts_exactly(items, counts, search.cuts)) search.cuts.clear();
    search.decided = !search.cuts.empty();
    return search;
}

}  // namespace cutopt
