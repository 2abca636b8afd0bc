#include "master_lp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "../pricing/pattern_enumeration.h"
#include "../bounds/farley.h"
#include "column_generation.h"

namespace cutopt {

namespace {

// The columns that cut pieces down go in for jobs of at most this many pieces a length on average.
constexpr std::uint64_t most_pieces_a_length = 4;

// Past this many cells of a pricing table, a search prices first.
constexpr double cells_searched_first = 4e6;

// How far pricing leans toward the duals of the best bound so far (Wentges' smoothing).
constexpr double smoothing = 0.5;

}  // namespace

bool MasterLp::priceable(std::size_t types, std::uint64_t capacity) {
    return pricing_table_fits(types, capacity) || types <= most_types_searched;
}

MasterLp::MasterLp(const std::vector<ItemType>& items, std::uint64_t capacity, std::optional<bool> cut_downs)
    : capacity_(capacity), by_table_(pricing_table_fits(items.size(), capacity)), model_(covering_rows(std::vector<std::uint64_t>(items.size(), 0))) {
    for (const ItemType& item : items) sizes_.push_back(item.size);
    // A piece can always be cut down to a shorter one: a column of no cost per item that covers
    // the next shorter item with it keeps the duals in the order of the sizes. Some optimum of
    // the relaxation has its duals so ordered, so the bound is the same; without the freedom to
    // break the order, column generation stalls far less on jobs of many different lengths.
    // That degeneracy is a trait of jobs of a few pieces a length (Hard28: 1 to 3); where each
    // length has many, the columns only lengthen the simplex's paths (200,000 pieces of 2,201
    // lengths: 0.55 s without, 0.85 s with), and they stay out.
    const std::uint64_t pieces = std::accumulate(items.begin(), items.end(), std::uint64_t{0},
                                                 [](std::uint64_t sum, const ItemType& item) { return sum + item.count; });
    if (cut_downs.value_or(pieces <= most_pieces_a_length * items.size())) add_cut_downs();
}

MasterLp::~MasterLp() = default;

bool MasterLp::add_pattern(const std::vector<Piece>& pattern) { return model_.add(NewPattern(0, pattern, 1.0)); }

std::vector<std::vector<Piece>> MasterLp::pattern_list() const {
    std::vector<std::vector<Piece>> list;
    list.reserve(model_.patterns());
    for (const PatternColumn& column : model_.columns()) list.push_back(column.pieces);
    return list;
}

void MasterLp::add_cut_downs() {
    std::vector<std::size_t> order(sizes_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, std::greater<>(), [&](std::size_t i) { return sizes_[i]; });
    std::vector<SparseVector> cut_downs;
    for (std::size_t k = 1; k < order.size(); ++k) {
        cut_downs.push_back(SparseVector{{static_cast<int>(order[k - 1]), static_cast<int>(order[k])}, {-1.0, 1.0}});
    }
    // In one call: the library copies its arrays on every call.
    first_cut_down_ = model_.add_columns(cut_downs, std::vector<double>(cut_downs.size(), 0.0));
    cut_downs_ = cut_downs.size();
}

MasterLp::Solution MasterLp::solve(const std::vector<std::uint64_t>& demand, const Deadline& deadline, double goal) {
    for (std::size_t row = 0; row < demand.size(); ++row) {
        model_.set_item(row, static_cast<double>(demand[row]), PatternRows::unbounded);
    }
    double bound = 0.0, value = -1.0;
    std::vector<double> center;  // the duals of the best bound so far
    // A round stops at the goal, and where the pattern it finds lowers nothing; it is settled with
    // the value and the bound it reached.
    Solution reached;
    const auto round = [&](bool optimal) {
        if (!optimal) return Round::stopped;
        value = model_.objective();
        if (std::ceil(value - 1e-6) <= goal) {
            reached = {value, bound};
            return Round::settled;
        }
        const std::vector<double> duals(model_.duals().begin(), model_.duals().begin() + std::ssize(demand));
        // Pricing looks between the master's duals and those of the best bound so far, which
        // jump less from round to round; where the pattern found there does not lower the master,
        // it looks at the master's own.
        for (double weight = center.empty() ? 0.0 : smoothing;; weight = 0.0) {
            std::vector<double> at = duals;
            for (std::size_t i = 0; i < at.size() && weight > 0.0; ++i) at[i] = weight * center[i] + (1.0 - weight) * duals[i];
            auto richest = richest_at(at, demand, deadline);
            if (!richest) return Round::stopped;
            if (weight == 0.0 && richest->first <= 1.0 + 1e-9) {
                duals_ = at;
                reached = {value, value};
                return Round::settled;
            }
            // Any duals scaled down by their richest pattern are feasible for the dual of the whole
            // relaxation (Farley's bound); once that bound rounds up to the value, the tail of
            // column generation cannot move the bound on whole lengths.
            double dual_value = 0.0;
            for (std::size_t i = 0; i < at.size(); ++i) dual_value += static_cast<double>(demand[i]) * at[i];
            if (dual_value / std::max(1.0, richest->first) > bound) {
                bound = dual_value / std::max(1.0, richest->first);
                duals_ = at;
                center = at;
            }
            reached = {value, bound};
            if (std::ceil(bound - 1e-6) >= std::ceil(value - 1e-6)) return Round::settled;
            double lowers = 0.0;
            for (const Piece& piece : richest->second) lowers += duals[piece.type] * static_cast<double>(piece.copies);
            if (lowers > 1.0 + 1e-9) {
                // A pattern the master holds already lowers nothing, though CLP's tolerances let
                // it look so: the master is as low as it goes.
                return add_pattern(richest->second) ? Round::added : Round::settled;
            }
        }
    };
    const Verdict verdict =
        generate_columns([&](const Deadline& until) { return model_.solve(LinearProgram::Method::primal, until); }, round, deadline);
    return verdict == Verdict::open ? reached : Solution{};
}

std::optional<std::pair<double, std::vector<Piece>>> MasterLp::richest_at(const std::vector<double>& worths,
                                                                           const std::vector<std::uint64_t>& demand,
                                                                           const Deadline& deadline) {
    // On long stock a table costs the same every round, where the search, bounded by the
    // fractional knapsack, mostly settles in a few thousand steps: it goes first, and the table
    // only where it runs long.
    const double cells = table_cells(sizes_.size(), capacity_);
    if (!by_table_ || cells > cells_searched_first) {
        const std::uint64_t visits = by_table_ ? static_cast<std::uint64_t>(cells / 100.0) : most_search_visits;
        if (auto richest = richest_pattern<double>(sizes_, worths, demand, capacity_, deadline, visits)) {
            return std::pair(richest->worth, std::move(richest->pieces));
        }
        if (!by_table_) return std::nullopt;
    }
    pricing_.fill({.weights = sizes_, .worths = worths, .limit = demand, .rooms = capacity_});
    deadline.spend(pricing_.work());
    return std::pair(pricing_.best(capacity_), pricing_.pattern(capacity_));
}

void MasterLp::drop_cut_downs() {
    for (std::size_t c = 0; c < cut_downs_; ++c) model_.set_column_upper(first_cut_down_ + c, 0.0);
}

std::uint64_t MasterLp::whole_bound(const std::vector<std::uint64_t>& demand, const Deadline& deadline) const {
    if (duals_.size() != demand.size()) return 0;
    return farley_bound(sizes_, duals_, demand, capacity_, by_table_, deadline);
}

}  // namespace cutopt
