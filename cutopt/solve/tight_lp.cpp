#include "tight_lp.h"

#include <algorithm>
#include <limits>

#include <coin/ClpSimplex.hpp>

#include "prices.h"
#include "whole_knapsack.h"

namespace cutopt {

namespace {

// Patterns added per round of pricing, one per load of the slack's window: enough to save
// rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 10;

}  // namespace

// Rows: one per item type, cut exactly, and one counting the lengths. Columns: first one per
// item type for its pieces left uncut, at a cost of 1 each, then the patterns, free.
TightLp::TightLp(const std::vector<ItemType>& items, std::uint64_t capacity)
    : capacity_(capacity), model_(std::make_unique<ClpSimplex>()) {
    for (const ItemType& item : items) sizes_.push_back(item.size);
    model_->setLogLevel(0);
    model_->resize(static_cast<int>(items.size() + 1), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        const double one = 1.0;
        model_->addColumn(1, &row, &one, 0.0, COIN_DBL_MAX, 1.0);
    }
}

TightLp::~TightLp() = default;

void TightLp::add_pattern(std::span<const Piece> pieces) {
    std::vector<std::uint64_t> key;
    std::vector<int> rows;
    std::vector<double> counts;
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) {
        key.insert(key.end(), {piece.type, piece.copies});
        rows.push_back(static_cast<int>(piece.type));
        counts.push_back(static_cast<double>(piece.copies));
        load += sizes_[piece.type] * piece.copies;
    }
    if (load > capacity_ || !known_.insert(std::move(key)).second) return;
    rows.push_back(static_cast<int>(sizes_.size()));
    counts.push_back(1.0);
    model_->addColumn(static_cast<int>(rows.size()), rows.data(), counts.data(), 0.0, COIN_DBL_MAX, 0.0);
    patterns_.emplace_back(pieces.begin(), pieces.end());
    loads_.push_back(load);
}

// The duals as whole prices, and the richest pattern at them over every load in the slack's
// window, both exact: when the prices' worth over the demands passes `lengths` times that, no
// plan exists, whatever CLP's rounding.
bool TightLp::refuted(const std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack) const {
    const Prices prices = prices_of(model_->dualRowSolution(), sizes_.size());
    constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::min();
    const std::vector<std::int64_t> best = worth_by_load<std::int64_t>(sizes_, prices, demand, capacity_, unreached);
    std::int64_t richest = 0;
    for (std::uint64_t load = capacity_ - std::min(slack, capacity_); load <= capacity_; ++load) {
        richest = std::max(richest, best[load]);
    }
    return refutes(prices, richest, demand, lengths);
}

// The patterns of the window's loads that lower the master most; false when none does.
bool TightLp::add_priced(const std::vector<std::uint64_t>& demand, std::uint64_t slack) {
    const double* duals = model_->dualRowSolution();
    const std::vector<double> values(duals, duals + sizes_.size());
    fill_knapsack(sizes_, values, demand, capacity_, tables_, true);
    const double price_of_length = -duals[sizes_.size()];
    std::vector<std::pair<double, std::uint64_t>> better;  // minus the gain, and the load
    for (std::uint64_t load = capacity_ - std::min(slack, capacity_); load <= capacity_; ++load) {
        const double gain = tables_.best[load] - price_of_length;
        if (tables_.best[load] > -1e299 && gain > 1e-9) better.emplace_back(-gain, load);
    }
    const std::size_t taken = std::min(better.size(), columns_per_round);
    std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
    const std::size_t before = patterns_.size();
    for (std::size_t k = 0; k < taken; ++k) {
        double value = 0.0;
        add_pattern(sparse(read_knapsack(tables_, sizes_, better[k].second, value)));
    }
    return patterns_.size() > before;
}

TightLp::Outcome TightLp::packable() const {
    Outcome outcome;
    outcome.kind = Outcome::Kind::packable;
    const double* values = model_->primalColumnSolution() + sizes_.size();
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        if (values[p] > 1e-9) outcome.uses.emplace_back(p, values[p]);
    }
    return outcome;
}

TightLp::Outcome TightLp::solve(const std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                                const Deadline& deadline) {
    const std::size_t types = sizes_.size();
    for (std::size_t i = 0; i < types; ++i) {
        model_->setRowBounds(static_cast<int>(i), static_cast<double>(demand[i]), static_cast<double>(demand[i]));
    }
    model_->setRowBounds(static_cast<int>(types), -COIN_DBL_MAX, static_cast<double>(lengths));
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        const bool usable = capacity_ - loads_[p] <= slack &&
                            std::ranges::all_of(patterns_[p], [&](const Piece& piece) { return piece.copies <= demand[piece.type]; });
        model_->setColumnUpper(static_cast<int>(types + p), usable ? COIN_DBL_MAX : 0.0);
    }
    while (!deadline.passed()) {
        model_->setMaximumWallSeconds(std::max(0.01, deadline.seconds_left()));
        model_->dual();
        // Every piece cut: no pattern can do better, and nothing refutes it.
        if (model_->status() == 0 && model_->objectiveValue() <= 1e-9) return packable();
        if (refuted(demand, lengths, slack)) return {Outcome::Kind::refuted, {}};
        // Without an optimal master the search just goes on unguided, which is always sound.
        if (model_->status() != 0 || !add_priced(demand, slack)) return packable();
    }
    return {};
}

}  // namespace cutopt
