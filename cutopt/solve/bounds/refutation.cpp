/*
 * Builds the refutation sum from prices and demands. promised totals each demand at its price. The
 * refutes overloads subtract each kind's count times its richest pattern and ask whether anything
 * positive remains. A stored Refutation is reused for other demands and counts only after its
 * slack and demands are checked to cover them.
 */
#include "refutation.h"

#include <algorithm>

#include "whole_bound.h"

namespace cutopt {

Worth promised(const Prices& prices, const std::vector<std::uint64_t>& demand) {
    WholeBound promise;
    for (std::size_t i = 0; i < demand.size(); ++i) promise.row(prices[i], demand[i]);
    return promise.total().value_or(0);
}

// The one inequality where a pattern costs nothing: a length's most negative reduced cost is
// minus its richest pattern's worth.
bool refutes(Worth promised, std::span<const KindWorth> kinds) {
    WholeBound bound;
    bound.add(Checked{promised, false});
    for (const KindWorth& kind : kinds) bound.kind(kind.count, -Worth{kind.richest});
    // A sum that passes 128 bits refutes nothing, since value_or(0) gives 0, which is not above 0.
    return bound.total().value_or(0) > 0;
}

bool refutes(const Prices& prices, std::int64_t richest_usable, const std::vector<std::uint64_t>& demand,
             std::uint64_t lengths) {
    const KindWorth one{lengths, richest_usable};
    return refutes(promised(prices, demand), std::span(&one, 1));
}

// An unreached load stands far below 0, so it never counts.
std::int64_t richest_within(std::span<const std::int64_t> by_load, std::uint64_t lowest, std::uint64_t highest) {
    std::int64_t richest = 0;
    // by_load must hold at least highest + 1 entries; with lowest above highest the result is 0.
    for (std::uint64_t load = lowest; load <= highest; ++load) richest = std::max(richest, by_load[load]);
    return richest;
}

bool refutes(const Refutation& refutation, const std::vector<std::uint64_t>& counts,
             const std::vector<std::uint64_t>& demand, std::uint64_t slack) {
    if (slack > refutation.slack || demand.size() != refutation.demand.size()) return false;
    for (std::size_t i = 0; i < demand.size(); ++i) {
        if (demand[i] > refutation.demand[i]) return false;
    }
    std::vector<KindWorth> kinds;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        // A kind used now that had no lengths when refuted has no richest worth to bound it, so
        // the proof is declined.
        if (!refutation.richest[k]) return false;
        kinds.push_back({counts[k], *refutation.richest[k]});
    }
    return refutes(promised(refutation.prices, demand), kinds);
}

}  // namespace cutopt
