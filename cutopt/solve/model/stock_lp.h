#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "../problem/deadline.h"
#include "master.h"
#include "../pricing/load_knapsack.h"
#include "../problem/stages.h"

namespace cutopt {

// The linear relaxation of a staged problem over patterns of every kind, solved by column
// generation: the master (model/master.h) over the staged problem's rows, a side row for every
// stage held, and one knapsack per kind pricing new patterns from the duals.
class StockLp {
public:
    struct Bound {
        bool valid = false;  // every kind was priced: no plan does better than `value`
        double value = 0.0;
        // The same bound worked out again in whole numbers from the duals, so that no rounding
        // can make it claim too much; nothing where the sums would not fit.
        std::optional<std::uint64_t> whole;
    };

    explicit StockLp(const StagedProblem& problem);
    ~StockLp();
    StockLp(const StockLp&) = delete;
    StockLp& operator=(const StockLp&) = delete;

    // Adds the pattern, unless it is a column already.
    // Whether it went in.
    bool add_column(std::size_t kind, std::vector<Piece> pieces);
    void add_columns(std::vector<PatternColumn> columns);

    // Optimises the stage over the patterns, adding patterns while any lowers it. The bound is
    // Lagrangian: the master's value plus, for every kind, its most negative reduced cost times
    // the most lengths of it a plan can use, so it holds even when pricing stops early.
    Bound solve(std::size_t stage, const Deadline& deadline);

    // Every pattern that a plan better than `incumbent` on the stage last solved can use, by the
    // whole-number prices of its bound: those whose reduced cost, less their kind's most negative
    // one, is within the gap between the two, all worked out exactly. Nothing when there are more
    // than `most` of them, or the bound has no whole-number form.
    std::optional<std::vector<PatternColumn>> patterns_within(std::uint64_t incumbent, std::uint64_t granularity,
                                                       std::size_t most, const Deadline& deadline) const;

    // Holds the stage at this value, or better, in every later solve.
    void hold(std::size_t stage, std::uint64_t value);

    const std::vector<PatternColumn>& columns() const { return model_.columns(); }
    std::vector<double> values() const { return model_.values(); }

private:
    // What the duals of a master make of the patterns: a pattern of kind k has the reduced cost
    // constants[k] less the values of its items.
    struct Prices {
        std::vector<double> duals;  // of every row
        std::vector<double> values;
        std::vector<double> constants;
        std::vector<double> most_negative;  // the least reduced cost of each kind, or 0
        double lagrangian = 0.0;             // the bound they give, in the stage's minimised sense
    };

    // Whether the kinds are short enough for a table over their loads; past it, a search that
    // needs none prices them.
    bool tables_fit() const;
    // Whether any pricing can be had: without it the relaxation bounds nothing.
    bool priceable() const;
    // Whether the stage solved or one held weighs drops: then a pattern's cost depends on its load
    // as a whole, beside its pieces (load_term()).
    bool loads_matter() const;
    // What a pattern of the kind and load (in the table's unit) adds to its reduced cost by the
    // drops it leaves, at these duals.
    double load_term(const Prices& prices, std::size_t kind, std::uint64_t load) const;
    std::optional<std::pair<double, std::uint64_t>> richest_by_load(const Prices& prices, std::size_t kind) const;
    Prices prices(std::size_t stage) const;
    // The duals made whole multiples of 2^-24, as the bound in whole numbers reads them: a
    // pattern of kind k has the reduced cost constants[k] less the values of its items.
    struct WholePrices {
        std::vector<Worth> values;
        std::vector<Worth> constants;
        std::vector<Worth> most_negative;  // the least reduced cost of each kind, or 0
        std::vector<Worth> held;           // the duals of the held stages' rows
        Worth total = 0;                   // the bound they give, scaled, in the stage's minimised sense
    };
    std::optional<WholePrices> whole_prices(const Prices& prices, std::size_t stage, const Deadline& deadline) const;
    // The bound in the stage's own units and sense.
    static std::uint64_t whole_bound(Worth total, bool maximise);
    std::optional<std::vector<Worth>> richest_by_kind(const std::vector<Worth>& values, const std::vector<Worth>& held,
                                                      const Deadline& deadline) const;
    // load_term() at whole-number prices: `held` the held rows' duals, in the bound's scale.
    Worth whole_load_term(const std::vector<Worth>& held, std::size_t kind, std::uint64_t load) const;
    // Adds the best pattern of each kind that lowers the master: whether one did, or nothing when
    // the search without a table ran too long to price every kind.
    std::optional<bool> price(Prices& prices, const Deadline& deadline);

    const StagedProblem& problem_;
    Master model_;
    std::vector<Held> held_;              // the stage of each side row, and its value
    std::vector<std::uint64_t> weights_;  // item sizes in units of their common divisor
    std::uint64_t unit_ = 0;
    std::uint64_t most_lengths_ = 0;      // of an unlimited kind that a plan worth having uses
    std::size_t stage_ = 0;               // last solved
    std::optional<WholePrices> whole_;    // of the last solve's bound, where they have a form
    LoadKnapsack<double> pricing_;
};

}  // namespace cutopt
