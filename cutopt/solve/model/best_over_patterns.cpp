/*
 * Searches the integer program over the given patterns for a plan that covers the demands with
 * fewer stock lengths than a bound. It then rebuilds the cuts from the rounded solution and keeps
 * them only if they cover every piece.
 */
#include "best_over_patterns.h"

#include <algorithm>
#include <cmath>

#include "pattern_program.h"
#include "rounding.h"

namespace cutopt {

Outcome best_over_patterns(std::span<const PatternColumn> patterns, const std::vector<std::uint64_t>& demand,
                           std::uint64_t fewer_than, const Deadline& deadline) {
    PatternProgram program(covering_rows(demand));
    for (const PatternColumn& pattern : patterns) program.add_pattern(0, pattern.pieces, 1.0);
    // Objectives are whole numbers, so with fewer_than 10 the cutoff is 9.5 and only plans of 9 or
    // fewer lengths qualify.
    program.cutoff = static_cast<double>(fewer_than) - 0.5;
    const IntegerSolution found = search_patterns(program, deadline);
    // A finished search with nothing under the cutoff proves that no such plan exists. An
    // unfinished one proves nothing.
    if (found.values.empty() || found.objective > program.cutoff) return found.finished ? Outcome::none() : Outcome{};
    std::vector<Cut> cuts;

    std::vector<std::uint64_t> left = demand, as_many_as_wanted;
    for (std::size_t j = 0; j < patterns.size(); ++j) {
        // Solver values can sit a little off whole numbers, so each is rounded before copies are
        // taken.
        const double value = std::round(found.values[j]);
        if (value >= 1.0) take_copies(patterns[j], static_cast<std::uint64_t>(value), left, as_many_as_wanted, cuts);
    }
    // CBC's solution is checked, not trusted: a plan that leaves a piece uncut is no plan.
    if (std::any_of(left.begin(), left.end(), [](std::uint64_t d) { return d > 0; })) return {};
    return Outcome::found_plan(std::move(cuts));
}

}  // namespace cutopt
