#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "items.h"
#include "deadline.h"
#include "model/linear_program.h"
#include "model/load_knapsack.h"
#include "bounds/prices.h"


namespace cutopt {

// Whether the items can all be cut from at most counts[k] stock lengths of every kind k, as far
// as the linear relaxation can tell: the least number of pieces left uncut, over fractional plans,
// by column generation in CLP. A plan within the counts wastes at most their lengths less the
// pieces in all, so only patterns that waste no more than that take part: the relaxation is the
// stronger for it. A refutation rests on prices the code checks itself, never on CLP's status:
// prices of at most 1 on the items, whose sum over the demands, less every kind's count times the
// richest such pattern of that kind, is above zero.
class CountsLp {
public:
    CountsLp(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities);
    ~CountsLp();
    CountsLp(const CountsLp&) = delete;
    CountsLp& operator=(const CountsLp&) = delete;

    // Pricing needs a table over every kind's capacity: false when one is too large for it.
    bool priceable() const;

    // The work of one check, for budgets that do not depend on the machine: the cells of its
    // pricing table.
    double check_work() const;

    enum class Verdict { refuted, possible, stopped };
    Verdict check(const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
        return check(counts, demands(items_), deadline);
    }
    // The same for what is left of the demands.
    Verdict check(const std::vector<std::uint64_t>& counts, const std::vector<std::uint64_t>& demand,
                  const Deadline& deadline);

    // The prices of a refutation, with the richest pattern of each kind at them among those that
    // waste at most `slack` (none where the kind had no lengths to count). They refute any other
    // demands and counts whose slack is no greater, for the cost of a sum: see refutes().
    // Prices and worths are whole numbers (see Prices), so that the proof is exact.
    struct Refutation {
        Prices prices;
        std::vector<std::optional<std::int64_t>> richest;
        std::uint64_t slack = 0;
    };
    // Of the last check, when it refuted by prices.
    const std::optional<Refutation>& last_refutation() const { return refutation_; }

    // A plan within the counts, every item cut, each cut's stock a kind: by CBC over the patterns
    // generated so far, else by diving through the relaxation (the whole part of every pattern's
    // value taken at once, else one copy of the largest, and the rest solved again). Nothing when
    // neither finds one in time.
    std::vector<Cut> plan_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline);

private:
    std::optional<Refutation> exact_refutation(const std::vector<double>& prices, const std::vector<std::uint64_t>& counts,
                                               const std::vector<std::uint64_t>& demand,
                                               const std::vector<std::uint64_t>& least_load, std::uint64_t slack) const;
    std::vector<Cut> fill_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const;
    std::vector<Cut> search_columns(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const;
    std::vector<Cut> dive(std::vector<std::uint64_t> counts, const Deadline& deadline);
    void add_column(std::size_t kind, const std::vector<Piece>& pieces);

    std::optional<Refutation> refutation_;
    std::vector<Cut> columns_;  // the patterns after the items' own columns
    std::vector<std::uint64_t> loads_;  // of each pattern, in thousandths
    std::vector<std::uint64_t> lengths_;  // of each kind, in thousandths
    std::uint64_t unit_ = 1;

    std::vector<ItemType> items_;
    std::vector<std::uint64_t> capacities_;  // in units of the items' common divisor
    std::vector<std::uint64_t> weights_;
    LinearProgram model_;
    LoadKnapsack<double> pricing_;
};

// Whether the refutation holds for these demands and counts, whose slack is `slack`.
bool refutes(const CountsLp::Refutation& refutation, const std::vector<std::uint64_t>& counts,
             const std::vector<std::uint64_t>& demand, std::uint64_t slack);

}  // namespace cutopt
