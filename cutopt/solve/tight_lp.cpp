#include "tight_lp.h"

#include <algorithm>
#include <limits>

#include "bounds/prices.h"
#include "bounds/refutation.h"

namespace cutopt {

namespace {

// Patterns added per round of pricing, one per load of the slack's window: enough to save
// rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 10;

}  // namespace

// Rows: one per item type, cut exactly, and one counting the lengths. Columns: first one per
// item type for its pieces left uncut, at a cost of 1 each, then the patterns, free.
TightLp::TightLp(const std::vector<ItemType>& items, std::uint64_t capacity)
    : capacity_(capacity), model_(items.size() + 1) {
    for (const ItemType& item : items) sizes_.push_back(item.size);
    for (std::size_t i = 0; i < items.size(); ++i) model_.add_column(SparseVector{{static_cast<int>(i)}, {1.0}}, 1.0);
}

TightLp::~TightLp() = default;

void TightLp::add_pattern(std::span<const Piece> pieces) {
    std::vector<std::uint64_t> key;
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) {
        key.insert(key.end(), {piece.type, piece.copies});
        load += sizes_[piece.type] * piece.copies;
    }
    if (load > capacity_ || !known_.insert(std::move(key)).second) return;
    SparseVector column = column_of(pieces);
    column.add(sizes_.size(), 1.0);
    model_.add_column(column, 0.0);
    patterns_.emplace_back(pieces.begin(), pieces.end());
    loads_.push_back(load);
}

// The duals as whole prices, and the richest pattern at them over every load in the slack's
// window, both exact: when the prices' worth over the demands passes `lengths` times that, no
// plan exists, whatever CLP's rounding.
bool TightLp::refuted(const std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack) const {
    const Prices prices = prices_of(model_.duals().data(), sizes_.size());
    const std::vector<std::int64_t> best = worth_by_load<std::int64_t>(sizes_, prices, demand, capacity_);
    return refutes(prices, richest_within(best, capacity_ - std::min(slack, capacity_), capacity_), demand, lengths);
}

// The patterns of the window's loads that lower the master most; false when none does.
bool TightLp::add_priced(const std::vector<std::uint64_t>& demand, std::uint64_t slack) {
    const auto duals = model_.duals();
    const std::vector<double> values(duals.begin(), duals.begin() + std::ssize(sizes_));
    pricing_.fill({.weights = sizes_, .worths = values, .limit = demand, .rooms = capacity_, .loads = Loads::exact});
    const double price_of_length = -duals[sizes_.size()];
    std::vector<std::pair<double, std::uint64_t>> better;  // minus the gain, and the load
    for (std::uint64_t load = capacity_ - std::min(slack, capacity_); load <= capacity_; ++load) {
        if (!pricing_.reached(load)) continue;
        const double gain = pricing_.best(load) - price_of_length;
        if (gain > 1e-9) better.emplace_back(-gain, load);
    }
    const std::size_t taken = std::min(better.size(), columns_per_round);
    std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
    const std::size_t before = patterns_.size();
    for (std::size_t k = 0; k < taken; ++k) add_pattern(pricing_.pattern(better[k].second));
    return patterns_.size() > before;
}

TightLp::Outcome TightLp::packable() const {
    Outcome outcome;
    outcome.kind = Outcome::Kind::packable;
    const auto values = model_.values().subspan(sizes_.size());
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        if (values[p] > 1e-9) outcome.uses.emplace_back(p, values[p]);
    }
    return outcome;
}

TightLp::Outcome TightLp::solve(const std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                                const Deadline& deadline) {
    const std::size_t types = sizes_.size();
    for (std::size_t i = 0; i < types; ++i) {
        model_.set_row_bounds(i, static_cast<double>(demand[i]), static_cast<double>(demand[i]));
    }
    model_.set_row_bounds(types, -LinearProgram::infinity, static_cast<double>(lengths));
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        const bool usable = capacity_ - loads_[p] <= slack &&
                            std::ranges::all_of(patterns_[p], [&](const Piece& piece) { return piece.copies <= demand[piece.type]; });
        model_.set_column_upper(types + p, usable ? LinearProgram::infinity : 0.0);
    }
    while (!deadline.passed()) {
        const bool optimal = model_.solve(LinearProgram::Method::dual, deadline);
        // Every piece cut: no pattern can do better, and nothing refutes it.
        if (optimal && model_.objective() <= 1e-9) return packable();
        if (refuted(demand, lengths, slack)) return {Outcome::Kind::refuted, {}};
        // Without an optimal master the search just goes on unguided, which is always sound.
        if (!optimal || !add_priced(demand, slack)) return packable();
    }
    return {};
}

}  // namespace cutopt
