#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bin_packing.h"
#include "deadline.h"
#include "knapsack.h"

class ClpSimplex;

namespace cutopt {

// Whether the items can all be cut from at most counts[k] stock lengths of every kind k, as far
// as the linear relaxation can tell: the least number of pieces left uncut, over fractional plans,
// by column generation in CLP. A refutation rests on prices the code checks itself, never on
// CLP's status: prices of at most 1 on the items, whose sum over the demands, less every kind's
// count times the richest pattern of that kind, is above zero.
class CountsLp {
public:
    CountsLp(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities);
    ~CountsLp();
    CountsLp(const CountsLp&) = delete;
    CountsLp& operator=(const CountsLp&) = delete;

    // Pricing needs a table over every kind's capacity: false when one is too large for it.
    bool priceable() const;

    enum class Verdict { refuted, possible, stopped };
    Verdict check(const std::vector<std::uint64_t>& counts, const Deadline& deadline);

    // A plan within the counts of the last check, by CBC over the patterns generated so far:
    // every item cut, each cut's stock a kind. Nothing when CBC finds none in time.
    std::vector<Cut> plan_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const;

private:
    void add_column(std::size_t kind, const std::vector<Piece>& pieces);

    std::vector<Cut> columns_;  // the patterns after the items' own columns, each once

    std::vector<ItemType> items_;
    std::vector<std::uint64_t> capacities_;  // in units of the items' common divisor
    std::vector<std::uint64_t> weights_;
    std::unique_ptr<ClpSimplex> model_;
    KnapsackTables tables_;
};

}  // namespace cutopt
