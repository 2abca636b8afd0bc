#include "stock_ip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "integer_program.h"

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
                                const std::vector<Cut>& start, const Deadline& deadline,
                                std::optional<int> stall_nodes) {
    const std::size_t n = problem.items.size();
    const double sign = problem.stages[stage].maximise ? -1.0 : 1.0;
    IntegerProgram program;
    for (std::size_t i = 0; i < n; ++i) {
        program.add_row(problem.forced[i] ? static_cast<double>(problem.items[i].count) : 0.0,
                        static_cast<double>(problem.items[i].count));
    }
    std::vector<std::size_t> kind_row(problem.kinds.size(), 0);
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        if (!problem.kinds[k].available) continue;
        kind_row[k] = program.row_count();
        program.add_row(0.0, static_cast<double>(*problem.kinds[k].available));
    }
    const std::size_t first_held = program.row_count();
    for (const auto& [s, value] : held) {
        const bool most = problem.stages[s].maximise;
        program.add_row(most ? static_cast<double>(value) : -IntegerProgram::infinity,
                        most ? IntegerProgram::infinity : static_cast<double>(value));
    }
    for (const StockLp::Column& pattern : columns) {
        SparseVector column = column_of(pattern.pieces);
        double upper = IntegerProgram::infinity;
        if (const auto available = problem.kinds[pattern.kind].available) {
            column.add(kind_row[pattern.kind], 1.0);
            upper = static_cast<double>(*available);
        }
        for (std::size_t h = 0; h < held.size(); ++h) {
            const double coefficient = pattern_cost(problem.stages[held[h].first], pattern.kind, pattern.pieces);
            if (coefficient != 0.0) column.add(first_held + h, coefficient);
        }
        program.add_column(column, sign * pattern_cost(problem.stages[stage], pattern.kind, pattern.pieces), upper);
    }
    program.start = start_values(columns, start);
    program.stall_nodes = stall_nodes;
    program.bound_step = static_cast<double>(gcd_of_costs(problem.stages[stage]));
    const IntegerSolution found = search_integer(program, deadline);
    ColumnSearch search;
    search.complete = found.optimal;
    search.bound = found.bound;
    if (found.values.empty()) return search;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double value = std::round(found.values[c]);
        if (value >= 1.0) search.cuts.push_back({columns[c].kind, columns[c].pieces, static_cast<std::uint64_t>(value)});
    }
    return search;
}

}  // namespace cutopt
