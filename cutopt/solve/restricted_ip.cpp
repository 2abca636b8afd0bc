#include "restricted_ip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/OsiClpSolverInterface.hpp>

#include "cbc_search.h"

namespace cutopt {

void take_copies(const std::vector<Piece>& pattern, std::uint64_t times, std::vector<std::uint64_t>& demand,
                 std::vector<Cut>& cuts) {
    while (times > 0) {
        // Whole copies while every piece is still wanted, then one copy cut down.
        std::uint64_t whole = times;
        for (const Piece& piece : pattern) whole = std::min(whole, demand[piece.type] / piece.copies);
        std::uint64_t taken = std::max<std::uint64_t>(whole, 1);
        Cut cut{0, {}, taken};
        for (const Piece& piece : pattern) {
            const std::uint64_t copies = std::min(piece.copies, demand[piece.type]);
            if (copies > 0) cut.pieces.push_back({piece.type, copies});
        }
        if (cut.pieces.empty()) return;
        for (const Piece& piece : cut.pieces) demand[piece.type] -= piece.copies * taken;
        cuts.push_back(std::move(cut));
        times -= taken;
    }
}

PatternPlan best_over_patterns(const std::vector<std::vector<Piece>>& patterns, const std::vector<std::uint64_t>& demand,
                               std::uint64_t fewer_than, const Deadline& deadline) {
    CoinPackedMatrix matrix(true, 0, 0);
    matrix.setDimensions(static_cast<int>(demand.size()), 0);
    for (const auto& pattern : patterns) {
        CoinPackedVector column;
        for (const Piece& piece : pattern) column.insert(static_cast<int>(piece.type), static_cast<double>(piece.copies));
        matrix.appendCol(column);
    }
    const std::size_t n = patterns.size();
    const std::vector<double> cost(n, 1.0);
    std::vector<double> row_lower, row_upper(demand.size(), COIN_DBL_MAX);
    for (const std::uint64_t d : demand) row_lower.push_back(static_cast<double>(d));
    OsiClpSolverInterface solver;
    // Columns without bounds given are from 0 up.
    solver.loadProblem(matrix, nullptr, nullptr, cost.data(), row_lower.data(), row_upper.data());
    const auto cbc = integer_search(solver, deadline);
    CbcModel& model = *cbc;
    model.setCutoff(static_cast<double>(fewer_than) - 0.5);
    model.branchAndBound();
    PatternPlan plan;
    plan.complete = model.status() == 0;
    if (model.bestSolution() == nullptr || model.getObjValue() > static_cast<double>(fewer_than) - 0.5) return plan;

    std::vector<std::uint64_t> left = demand;
    for (std::size_t j = 0; j < n; ++j) {
        const double value = std::round(model.bestSolution()[j]);
        if (value >= 1.0) take_copies(patterns[j], static_cast<std::uint64_t>(value), left, plan.cuts);
    }
    // CBC's solution is checked, not trusted: a plan that leaves a piece uncut is no plan.
    if (std::any_of(left.begin(), left.end(), [](std::uint64_t d) { return d > 0; })) plan.cuts.clear();
    return plan;
}

}  // namespace cutopt
