#pragma once

#include <cstddef>
#include <cstdint>

#include "../problem/deadline.h"
#include "../problem/outcome.h"

namespace cutopt {

// What one round of pricing makes of the master just solved: its prices refute the node (no plan,
// not even a fractional one), it added columns that may lower the master, it has none to add (the
// master is the relaxation's optimum, or at the goal its caller set), or it must stop (the master
// reached no optimum, or the pricing ran out of work).
enum class Round { refuted, added, settled, stopped };

// How column generation runs, beside the deadline that bounds its work: how many rounds of pricing
// at most. What a round prices by (a knapsack table, a search, a list of patterns, arcs' duals),
// how it smooths the duals, and the goal it stops at are the pricing's own.
struct ColumnGeneration {
    std::size_t most_rounds = SIZE_MAX;
};

// The one column-generation loop every relaxation of the solver runs (operations research's
// column generation over a restricted master): `solve(deadline)` solves the master and says
// whether it reached an optimum; `price(optimal)` is one round of pricing. Refuted or settled as
// a round says; open too once the rounds run out with no refutation; stopped at the deadline or
// where a round stops.
template <typename Solve, typename Price>
Verdict generate_columns(Solve&& solve, Price&& price, const Deadline& deadline, const ColumnGeneration& run = {}) {
    for (std::size_t round = 0; round < run.most_rounds; ++round) {
        if (deadline.passed()) return Verdict::stopped;
        const bool optimal = solve(deadline);
        switch (price(optimal)) {
            case Round::refuted: return Verdict::refuted;
            case Round::settled: return Verdict::open;
            case Round::stopped: return Verdict::stopped;
            case Round::added: break;
        }
    }
    return Verdict::open;
}

}  // namespace cutopt
