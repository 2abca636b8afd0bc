#include "search_columns.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "pattern_program.h"

namespace cutopt {

namespace {

// The start plan as values of the columns; nothing when it uses a pattern that is not a column.
std::optional<std::vector<double>> start_values(const std::vector<PatternColumn>& columns, const std::vector<Cut>& start) {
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

Outcome search_columns(const StagedProblem& problem, const std::vector<PatternColumn>& columns,
                                std::size_t stage, const std::vector<std::pair<std::size_t, std::uint64_t>>& held,
                                const std::vector<Cut>& start, const Deadline& deadline,
                                std::optional<int> stall_nodes) {
    const double sign = problem.stages[stage].maximise ? -1.0 : 1.0;
    PatternProgram program(staged_rows(problem, held));
    for (const PatternColumn& pattern : columns) {
        program.add_pattern(pattern.kind, pattern.pieces, sign * pattern_cost(problem.stages[stage], pattern.kind, pattern.pieces));
    }
    program.start = start_values(columns, start);
    program.stall_nodes = stall_nodes;
    program.bound_step = static_cast<double>(gcd_of_costs(problem.stages[stage]));
    const IntegerSolution found = search_patterns(program, deadline);
    if (found.values.empty()) return found.infeasible ? Outcome::none() : Outcome{};
    std::vector<Cut> cuts;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double value = std::round(found.values[c]);
        if (value >= 1.0) cuts.push_back({columns[c].kind, columns[c].pieces, static_cast<std::uint64_t>(value)});
    }
    Outcome search = Outcome::found_plan(std::move(cuts));
    // CBC's word that none over these patterns is better: its plan's value is the bound it claims.
    if (found.optimal) search.bound = stage_value(problem.stages[stage], search.plan);
    return search;
}

}  // namespace cutopt
