#include "counts_lp.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "counts_ip.h"
#include "greedy.h"
#include "restricted_ip.h"
#include "bounds/refutation.h"

namespace cutopt {

namespace {

// Above this many pieces short, the floating-point sums suggest a proof, then checked in whole numbers.
constexpr double proof_margin = 1e-6;

// CBC looking for a plan within counts gives up after this many nodes without one.
constexpr int stall_nodes = 1000;

// Pricing tables over the items by capacity are held in memory too.
constexpr double largest_work = 1e8;

}  // namespace

// Rows: one per item, cut exactly, then one per kind, at most its count. Columns: one per item
// for its pieces left uncut, at a cost of 1 each, then the patterns, free.
CountsLp::CountsLp(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities)
    : items_(items), model_(items.size() + capacities.size()) {
    std::uint64_t unit = 0;
    for (const ItemType& item : items) unit = std::gcd(unit, item.size);
    if (unit == 0) unit = 1;
    unit_ = unit;
    lengths_ = capacities;
    for (const ItemType& item : items) weights_.push_back(item.size / unit);
    for (const std::uint64_t capacity : capacities) capacities_.push_back(capacity / unit);
    std::vector<SparseVector> uncut;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double demand = static_cast<double>(items[i].count);
        model_.set_row_bounds(i, demand, demand);
        uncut.push_back({{static_cast<int>(i)}, {1.0}});
    }
    model_.add_columns(uncut, std::vector<double>(items.size(), 1.0));
}

CountsLp::~CountsLp() = default;

double CountsLp::check_work() const {
    return static_cast<double>(weights_.size()) * static_cast<double>(*std::ranges::max_element(capacities_) + 1);
}

bool CountsLp::priceable() const {
    return std::ranges::all_of(capacities_, [&](std::uint64_t width) {
        return width <= largest_table && static_cast<double>(width) * static_cast<double>(weights_.size()) <= largest_work;
    });
}

void CountsLp::add_column(std::size_t kind, const std::vector<Piece>& pieces) {
    SparseVector column = column_of(pieces);
    column.add(items_.size() + kind, 1.0);
    model_.add_column(column, 0.0);
    columns_.push_back({kind, pieces, 0});
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) load += piece.copies * items_[piece.type].size;
    loads_.push_back(load);
}

std::vector<Cut> CountsLp::plan_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
    std::vector<Cut> cuts = fill_within(counts, deadline);
    if (cuts.empty()) cuts = search_columns(counts, Deadline(0.5 * deadline.seconds_left()));
    return cuts.empty() ? dive(counts, deadline) : cuts;
}

// Each length filled as full as the pieces left allow, the kinds longest first and then shortest
// first: near-perfect packings are what a vector at the bound needs, and this finds them fast.
std::vector<Cut> CountsLp::fill_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const {
    std::vector<std::size_t> order(counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, std::greater<>(), [&](std::size_t k) { return lengths_[k]; });
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint64_t> demand = demands(items_);
        std::vector<Cut> cuts;
        for (const std::size_t k : order) fill_kind(items_, demand, k, lengths_[k], deadline, cuts, counts[k]);
        if (std::ranges::all_of(demand, [](std::uint64_t d) { return d == 0; })) return cuts;
        std::ranges::reverse(order);
    }
    return {};
}

std::vector<Cut> CountsLp::dive(std::vector<std::uint64_t> counts, const Deadline& deadline) {
    std::vector<std::uint64_t> demand = demands(items_);
    std::vector<Cut> cuts;
    while (std::ranges::any_of(demand, [](std::uint64_t d) { return d > 0; })) {
        if (check(counts, demand, deadline) != Verdict::possible) return {};
        const auto values = model_.values().subspan(items_.size());
        std::size_t largest = columns_.size();
        const std::size_t before = cuts.size();
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (values[c] > 1e-9 && (largest == columns_.size() || values[c] > values[largest])) largest = c;
            const auto whole = std::min(static_cast<std::uint64_t>(std::floor(values[c] + 1e-9)), counts[columns_[c].stock]);
            if (whole == 0) continue;
            const std::size_t from = cuts.size();
            take_copies(columns_[c].pieces, whole, demand, cuts);
            for (std::size_t k = from; k < cuts.size(); ++k) {
                cuts[k].stock = columns_[c].stock;
                counts[cuts[k].stock] -= cuts[k].times;
            }
        }
        if (cuts.size() == before) {
            if (largest == columns_.size() || counts[columns_[largest].stock] == 0) return {};
            take_copies(columns_[largest].pieces, 1, demand, cuts);
            if (cuts.size() == before) return {};
            cuts.back().stock = columns_[largest].stock;
            --counts[cuts.back().stock];
        }
    }
    return cuts;
}

std::vector<Cut> CountsLp::search_columns(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const {
    std::uint64_t room = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) room += counts[k] * lengths_[k];
    const std::uint64_t total = total_size(items_);
    if (room < total) return {};
    // Only patterns that waste no more than the counts leave spare can be in a plan within them.
    std::vector<Cut> patterns;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (lengths_[columns_[c].stock] - loads_[c] <= room - total) patterns.push_back(columns_[c]);
    }
    return cut_within(items_, patterns, counts, deadline, stall_nodes).cuts;
}

CountsLp::Verdict CountsLp::check(const std::vector<std::uint64_t>& counts, const std::vector<std::uint64_t>& demand,
                                  const Deadline& deadline) {
    std::uint64_t room = 0, total = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) room += counts[k] * lengths_[k];
    for (std::size_t i = 0; i < items_.size(); ++i) {
        total += items_[i].size * demand[i];
        model_.set_row_bounds(i, static_cast<double>(demand[i]), static_cast<double>(demand[i]));
    }
    refutation_.reset();
    if (room < total) return Verdict::refuted;
    const std::uint64_t slack = room - total;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        model_.set_row_bounds(items_.size() + k, -LinearProgram::infinity, static_cast<double>(counts[k]));
    }
    // Patterns of earlier checks that waste more than this one allows are held out.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const bool fits = lengths_[columns_[c].stock] - loads_[c] <= slack;
        model_.set_column_upper(items_.size() + c, fits ? LinearProgram::infinity : 0.0);
    }
    // The least load, in units, of a pattern of each kind that wastes no more than the slack.
    std::vector<std::uint64_t> least_load;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        least_load.push_back(lengths_[k] <= slack ? 0 : (lengths_[k] - slack + unit_ - 1) / unit_);
    }
    const std::vector<std::uint64_t>& limit = demand;
    const std::uint64_t widest = *std::ranges::max_element(capacities_);
    // One round of pricing a check: the columns it adds serve the checks that follow, and a
    // refutation needs only prices, whichever round gives them. Generating columns to the end for
    // every vector costs more than the proofs gain from it.
    if (deadline.passed()) return Verdict::stopped;
    model_.solve(LinearProgram::Method::dual, deadline);
    // Copied: adding columns may move the library's arrays.
    const std::vector<double> duals(model_.duals().begin(), model_.duals().end());
    std::vector<double> prices(items_.size());
    double shortfall = 0.0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        prices[i] = std::min(duals[i], 1.0);
        shortfall += prices[i] * static_cast<double>(demand[i]);
    }
    pricing_.fill({.weights = weights_, .worths = prices, .limit = limit, .rooms = widest, .loads = Loads::exact});
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        const auto load = pricing_.best_load_within(least_load[k], capacities_[k]);
        if (!load) continue;  // no pattern of this kind is full enough
        const double richest = pricing_.best(*load);
        shortfall -= static_cast<double>(counts[k]) * std::max(0.0, richest);
        // A pattern lowers the master when its worth exceeds minus the dual of its kind's count.
        if (richest + duals[items_.size() + k] > 1e-9) add_column(k, pricing_.pattern(*load));
    }
    if (shortfall > proof_margin) {
        refutation_ = exact_refutation(prices, counts, demand, least_load, slack);
        if (refutation_) return Verdict::refuted;
    }
    return Verdict::possible;
}

// The prices the relaxation suggests, checked in whole numbers: their worth over the demands,
// less every kind's count times its richest pattern among those wasting at most the slack
// (found exactly by a knapsack over whole numbers), above zero. Nothing when it is not.
std::optional<CountsLp::Refutation> CountsLp::exact_refutation(const std::vector<double>& prices,
                                                               const std::vector<std::uint64_t>& counts,
                                                               const std::vector<std::uint64_t>& demand,
                                                               const std::vector<std::uint64_t>& least_load,
                                                               std::uint64_t slack) const {
    Refutation refutation{prices_of(prices.data(), prices.size()), std::vector<std::optional<std::int64_t>>(counts.size()), slack};
    const std::vector<std::int64_t> by_load =
        worth_by_load<std::int64_t>(weights_, refutation.prices, demand, *std::ranges::max_element(capacities_));
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        refutation.richest[k] = richest_within(by_load, least_load[k], capacities_[k]);
    }
    if (!refutes(refutation, counts, demand, slack)) return std::nullopt;
    return refutation;
}

bool refutes(const CountsLp::Refutation& refutation, const std::vector<std::uint64_t>& counts,
             const std::vector<std::uint64_t>& demand, std::uint64_t slack) {
    if (slack > refutation.slack) return false;
    std::vector<KindWorth> kinds;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        if (!refutation.richest[k]) return false;
        kinds.push_back({counts[k], *refutation.richest[k]});
    }
    return refutes(promised(refutation.prices, demand), kinds);
}

}  // namespace cutopt
