#include "stock_ip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/OsiClpSolverInterface.hpp>

#include "cbc_search.h"

namespace cutopt {

namespace {

// The start plan as values of the columns; nothing when it uses a pattern that is not a column.
std::optional<std::vector<double>> start_values(const std::vector<StockLp::Column>& columns, const std::vector<Cut>& start) {
    std::map<PatternKey, std::size_t> index;
    for (std::size_t c = 0; c < columns.size(); ++c) index.emplace(pattern_key(columns[c].kind, columns[c].pieces), c);
    std::vector<double> values(columns.size(), 0.0);
    for (const Cut& cut : start) {
        const auto found = index.find(pattern_key(cut.stock, cut.pieces));
        if (found == index.end()) return std::nullopt;
        values[found->second] += static_cast<double>(cut.times);
    }
    return values;
}

}  // namespace

ColumnSearch search_columns(const StagedProblem& problem, const std::vector<StockLp::Column>& columns,
                                std::size_t stage, const std::vector<std::pair<std::size_t, std::uint64_t>>& held,
                                const std::vector<Cut>& start, const Deadline& deadline) {
    const std::size_t n = problem.items.size();
    const double sign = problem.stages[stage].maximise ? -1.0 : 1.0;
    std::vector<double> row_lower, row_upper;
    for (std::size_t i = 0; i < n; ++i) {
        row_lower.push_back(problem.forced[i] ? static_cast<double>(problem.items[i].count) : 0.0);
        row_upper.push_back(static_cast<double>(problem.items[i].count));
    }
    std::vector<std::size_t> kind_row(problem.kinds.size(), 0);
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        if (!problem.kinds[k].available) continue;
        kind_row[k] = row_lower.size();
        row_lower.push_back(0.0);
        row_upper.push_back(static_cast<double>(*problem.kinds[k].available));
    }
    const std::size_t first_held = row_lower.size();
    for (const auto& [s, value] : held) {
        const bool most = problem.stages[s].maximise;
        row_lower.push_back(most ? static_cast<double>(value) : -COIN_DBL_MAX);
        row_upper.push_back(most ? COIN_DBL_MAX : static_cast<double>(value));
    }
    // The matrix is built whole: appending column by column copies it every time.
    std::vector<int> starts{0}, rows;
    std::vector<double> elements;
    std::vector<double> upper(columns.size(), COIN_DBL_MAX), cost(columns.size(), 0.0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const StockLp::Column& column = columns[c];
        for (const Piece& piece : column.pieces) {
            rows.push_back(static_cast<int>(piece.type));
            elements.push_back(static_cast<double>(piece.copies));
        }
        if (problem.kinds[column.kind].available) {
            rows.push_back(static_cast<int>(kind_row[column.kind]));
            elements.push_back(1.0);
            upper[c] = static_cast<double>(*problem.kinds[column.kind].available);
        }
        for (std::size_t h = 0; h < held.size(); ++h) {
            const double coefficient = pattern_cost(problem.stages[held[h].first], column.kind, column.pieces);
            if (coefficient == 0.0) continue;
            rows.push_back(static_cast<int>(first_held + h));
            elements.push_back(coefficient);
        }
        starts.push_back(static_cast<int>(rows.size()));
        cost[c] = sign * pattern_cost(problem.stages[stage], column.kind, column.pieces);
    }
    std::vector<int> lengths;
    for (std::size_t c = 0; c < columns.size(); ++c) lengths.push_back(starts[c + 1] - starts[c]);
    const CoinPackedMatrix matrix(true, static_cast<int>(row_lower.size()), static_cast<int>(columns.size()),
                                  static_cast<CoinBigIndex>(elements.size()), elements.data(), rows.data(), starts.data(),
                                  lengths.data());
    OsiClpSolverInterface solver;
    solver.loadProblem(matrix, nullptr, upper.data(), cost.data(), row_lower.data(), row_upper.data());
    const auto cbc = integer_search(solver, deadline);
    CbcModel& model = *cbc;
    if (const auto values = start_values(columns, start)) {
        double value = 0.0;
        for (std::size_t c = 0; c < columns.size(); ++c) value += cost[c] * (*values)[c];
        model.setBestSolution(values->data(), static_cast<int>(columns.size()), value, true);
    }
    model.branchAndBound();
    ColumnSearch search;
    search.complete = model.isProvenOptimal();
    search.bound = model.getBestPossibleObjValue();
    if (model.bestSolution() == nullptr) return search;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double value = std::round(model.bestSolution()[c]);
        if (value >= 1.0) search.cuts.push_back({columns[c].kind, columns[c].pieces, static_cast<std::uint64_t>(value)});
    }
    return search;
}

}  // namespace cutopt
