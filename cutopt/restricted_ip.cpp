/*
 * Solves an integer program with CBC over a fixed set of cutting patterns. Each pattern is an
 * integer column costing 1, and each item type is a row that needs at least its demand. A cutoff
 * keeps only solutions using fewer than fewer_than patterns, and the search stops at the deadline.
 * The chosen copies are then turned into bins that cover each demand exactly.
 */
#include "restricted_ip.h"

#include <algorithm>
#include <cmath>

#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/OsiClpSolverInterface.hpp>

namespace cutopt {

PatternPlan best_over_patterns(const std::vector<Pattern>& patterns, const std::vector<std::uint64_t>& demand,
                               std::size_t fewer_than, const Deadline& deadline) {
    // Column-ordered: each pattern becomes a column whose entries are its nonzero piece counts, by
    // item type.
    CoinPackedMatrix matrix(true, 0, 0);
    matrix.setDimensions(static_cast<int>(demand.size()), 0);
    for (const Pattern& pattern : patterns) {
        CoinPackedVector column;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] > 0) column.insert(static_cast<int>(i), static_cast<double>(pattern[i]));
        }
        matrix.appendCol(column);
    }
    const std::size_t n = patterns.size();
    std::vector<double> lower(n, 0.0), upper(n, COIN_DBL_MAX), cost(n, 1.0);
    std::vector<double> row_lower(demand.size(), 0.0), row_upper(demand.size(), COIN_DBL_MAX);
    // Rows run from the demand up with no upper limit, so covering more than needed is allowed
    // here; the surplus is trimmed below.
    std::transform(demand.begin(), demand.end(), row_lower.begin(), [](std::uint64_t d) { return static_cast<double>(d); });
    OsiClpSolverInterface solver;
    solver.loadProblem(matrix, lower.data(), upper.data(), cost.data(), row_lower.data(), row_upper.data());
    for (std::size_t j = 0; j < n; ++j) solver.setInteger(static_cast<int>(j));
    solver.messageHandler()->setLogLevel(0);

    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    // Gives at least 0.1 seconds, even once the deadline has passed.
    model.setMaximumSeconds(std::max(0.1, deadline.seconds_left()));
    // A cutoff at fewer_than - 0.5 admits only whole counts below fewer_than: with 10, a plan of 9
    // patterns passes and 10 does not.
    model.setCutoff(static_cast<double>(fewer_than) - 0.5);
    model.branchAndBound();
    PatternPlan plan;
    // In CBC, status 0 means the search finished rather than stopping at its time limit.
    plan.complete = model.status() == 0;
    if (model.bestSolution() == nullptr || model.getObjValue() > static_cast<double>(fewer_than) - 0.5) return plan;

    std::vector<Pattern>& bins = plan.bins;
    std::vector<std::uint64_t> left = demand;
    for (std::size_t j = 0; j < n; ++j) {
        // Each copy takes the pattern's counts but never more than is left. Surplus coverage is
        // dropped and the bins cut each demand exactly, so later copies may hold fewer pieces.
        for (auto copies = std::llround(model.bestSolution()[j]); copies > 0; --copies) {
            Pattern bin(demand.size(), 0);
            for (std::size_t i = 0; i < demand.size(); ++i) {
                bin[i] = std::min(patterns[j][i], left[i]);
                left[i] -= bin[i];
            }
            bins.push_back(bin);
        }
    }
    return plan;
}

}  // namespace cutopt
