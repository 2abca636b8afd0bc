#include "packing_lp.h"

#include <algorithm>
#include <cmath>

#include "bounds/refutation.h"

namespace cutopt {

namespace {

// Columns added per round of pricing: enough to save rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 20;

std::int64_t richest(const Prices& prices, const PatternPool& pool, const std::vector<std::size_t>& usable) {
    std::int64_t best = 0;
    for (const std::size_t p : usable) best = std::max(best, worth(pool.pieces(p), prices));
    return best;
}

}  // namespace

// Rows: one per item type, cut exactly, and one counting the lengths. Columns: first one per
// item type for its pieces left uncut, at a cost of 1 each, then the patterns, free.
PackingLp::PackingLp(const PatternPool& pool, std::size_t types)
    : pool_(pool), types_(types), model_(types + 1), in_model_(pool.size(), 0),
      usable_(pool.size(), 0) {
    for (std::size_t i = 0; i < types; ++i) model_.add_column(SparseVector{{static_cast<int>(i)}, {1.0}}, 1.0);
}

PackingLp::~PackingLp() = default;

void PackingLp::add_column(std::size_t pattern) {
    SparseVector column = column_of(pool_.pieces(pattern));
    column.add(types_, 1.0);
    model_.add_column(column, 0.0);
    columns_.push_back(pattern);
    in_model_[pattern] = 1;
}

PackingLp::Outcome PackingLp::packable() const {
    Outcome outcome;
    outcome.kind = Outcome::Kind::packable;
    const auto values = model_.values().subspan(types_);
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        if (values[k] > 1e-9) outcome.uses.emplace_back(columns_[k], values[k]);
    }
    return outcome;
}

PackingLp::Outcome PackingLp::solve(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                                    std::uint64_t lengths, const Deadline& deadline) {
    for (const std::size_t p : usable) usable_[p] = 1;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        model_.set_column_upper(types_ + k, usable_[columns_[k]] != 0 ? LinearProgram::infinity : 0.0);
    }
    for (std::size_t i = 0; i < types_; ++i) {
        model_.set_row_bounds(i, static_cast<double>(demand[i]), static_cast<double>(demand[i]));
    }
    model_.set_row_bounds(types_, -LinearProgram::infinity, static_cast<double>(lengths));

    Outcome outcome;
    while (!deadline.passed()) {
        const bool optimal = model_.solve(LinearProgram::Method::dual, deadline);
        const auto duals = model_.duals();
        Prices prices = prices_of(duals.data(), types_);
        if (refutes(prices, richest(prices, pool_, usable), demand, lengths)) {
            outcome.kind = Outcome::Kind::refuted;
            outcome.refutation = std::move(prices);
            break;
        }
        // A pattern lowers the master when its worth exceeds minus the dual of the length count.
        const double price_of_length = -duals[types_];
        std::vector<std::pair<double, std::size_t>> better;
        for (const std::size_t p : usable) {
            const double gain = static_cast<double>(worth(pool_.pieces(p), prices)) / static_cast<double>(price_unit) - price_of_length;
            if (in_model_[p] == 0 && gain > 1e-9) better.emplace_back(-gain, p);
        }
        // Without an optimal master, the search just goes on unguided, which is always sound.
        if (better.empty() || !optimal) {
            outcome = packable();
            break;
        }
        const std::size_t taken = std::min(better.size(), columns_per_round);
        std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
        for (std::size_t k = 0; k < taken; ++k) add_column(better[k].second);
    }
    for (const std::size_t p : usable) usable_[p] = 0;
    return outcome;
}

}  // namespace cutopt
