#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../problem/items.h"
#include "../problem/deadline.h"
#include "../problem/outcome.h"
#include "../model/pattern_master.h"
#include "../bounds/refutation.h"


namespace cutopt {

// Whether the items can all be cut from at most counts[k] stock lengths of every kind k, as far
// as the relaxation over patterns can tell (model/pattern_master.h), and a plan within the counts
// when there is one to find.
class CountsLp {
public:
    CountsLp(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities);

    // Pricing needs a table over every kind's capacity: false when one is too large for it.
    static bool priceable(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities) {
        return PatternMaster::priceable(items, capacities);
    }

    // The work of one check, for budgets that do not depend on the machine: the cells of its
    // pricing table.
    double check_work() const { return master_.pricing_work(); }

    Verdict check(const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
        return check(counts, demands(items_), deadline);
    }
    // The same for what is left of the demands.
    Verdict check(const std::vector<std::uint64_t>& counts, const std::vector<std::uint64_t>& demand,
                  const Deadline& deadline);

    // The patterns the relaxation uses, checked again for these counts: a start for a search over
    // the same vector.
    std::vector<std::vector<Piece>> patterns_used(const std::vector<std::uint64_t>& counts, const Deadline& deadline);
    // Checks again and again, the columns each check prices going in, until the relaxation
    // refutes the counts, cuts every piece, or prices nothing new: column generation to its end.
    Verdict settle(const std::vector<std::uint64_t>& counts, const Deadline& deadline);
    // Of the last check, when it refuted by prices.
    const std::optional<Refutation>& last_refutation() const { return refutation_; }

    // A plan within the counts, every item cut, each cut's stock a kind: by CBC over the patterns
    // generated so far, else by diving through the relaxation (the whole part of every pattern's
    // value taken at once, else one copy of the largest, and the rest solved again). Nothing when
    // neither finds one in time.
    std::vector<Cut> plan_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline);

private:
    Verdict relax(const std::vector<std::uint64_t>& counts, const std::vector<std::uint64_t>& demand, const Deadline& deadline,
                  std::size_t most_rounds);
    std::vector<Cut> search_columns(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const;
    std::vector<Cut> dive(std::vector<std::uint64_t> counts, const Deadline& deadline);

    std::vector<ItemType> items_;
    std::vector<std::uint64_t> lengths_;  // of each kind
    PatternMaster master_;
    std::optional<Refutation> refutation_;
};

}  // namespace cutopt
