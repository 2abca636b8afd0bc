#include "pattern_master.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "../bounds/prices.h"
#include "../bounds/whole_bound.h"

namespace cutopt {

namespace {

// The common divisor of the sizes of the items wanted: loads are counted in it.
std::uint64_t unit_of(const std::vector<ItemType>& items) {
    std::uint64_t unit = 0;
    for (const ItemType& item : items) unit = item.count > 0 ? std::gcd(unit, item.size) : unit;
    return unit == 0 ? 1 : unit;
}

std::uint64_t widest_of(const std::vector<std::uint64_t>& capacities, std::uint64_t unit) {
    std::uint64_t widest = 0;
    for (const std::uint64_t capacity : capacities) widest = std::max(widest, capacity / unit);
    return widest;
}

// An arc's dual as a whole-number price, within the same range as the items'.
std::int64_t arc_price(double dual) {
    return std::llround(std::clamp(dual, lowest_price, -lowest_price) * static_cast<double>(price_unit));
}

}  // namespace

PatternMaster::PatternMaster(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities, Arcs arcs)
    : items_(items), capacities_(capacities), keep_arcs_(arcs == Arcs::kept), model_(exact_rows(items, std::vector<std::uint64_t>(capacities.size(), 0))) {
    unit_ = unit_of(items);
    for (const ItemType& item : items) weights_.push_back(item.size / unit_);
    widest_ = widest_of(capacities, unit_);
    if (keep_arcs_) order_ = path_order(weights_);
    // The uncut columns go in together: the library copies its arrays on every call, and a job
    // may have a hundred thousand item types.
    std::vector<SparseVector> uncut;
    uncut.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        uncut.push_back(SparseVector{{static_cast<int>(i)}, {1.0}});
    }
    model_.add_columns(uncut, std::vector<double>(items.size(), 1.0));
    demand_ = demands(items);
    counts_.assign(capacities.size(), 0);
}

bool PatternMaster::priceable(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities) {
    const std::uint64_t widest = widest_of(capacities, unit_of(items));
    return pricing_table_fits(items.size(), widest);
}

double PatternMaster::pricing_work() const { return table_cells(weights_.size(), widest_); }

bool PatternMaster::usable(std::size_t kind, std::span<const Piece> pieces, std::uint64_t load) const {
    return capacities_[kind] - load <= slack_ &&
           std::ranges::all_of(pieces, [&](const Piece& piece) { return piece.copies <= demand_[piece.type]; });
}

bool PatternMaster::add(std::size_t kind, std::span<const Piece> pieces) {
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) load += items_[piece.type].size * piece.copies;
    if (load == 0 || load > capacities_[kind] || model_.knows(kind, pieces)) return false;
    NewPattern pattern(kind, pieces, 0.0, usable(kind, pieces, load) ? LinearProgram::infinity : 0.0);
    if (keep_arcs_) {
        std::vector<Arc> arcs = arcs_of(pieces, weights_, order_);
        arcs.push_back({items_.size() + kind, load / unit_});
        for (const Arc& arc : arcs) {
            if (const auto row = arc_rows_.find(arc); row != arc_rows_.end()) pattern.own_rows.add(row->second, 1.0);
        }
        arcs_.push_back(std::move(arcs));
    }
    model_.add(pattern);
    loads_.push_back(load);
    return true;
}

bool PatternMaster::set(const std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts) {
    demand_ = demand;
    counts_ = counts;
    std::uint64_t room = 0, total = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        room += counts[k] * capacities_[k];
        model_.set_count(k, counts[k]);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        total += items_[i].size * demand[i];
        model_.set_item(i, static_cast<double>(demand[i]), static_cast<double>(demand[i]));
    }
    if (room < total) return false;
    slack_ = room - total;
    for (std::size_t p = 0; p < model_.patterns(); ++p) {
        const PatternColumn& column = model_.pattern(p);
        model_.set_upper(p, usable(column.kind, column.pieces, loads_[p]) ? LinearProgram::infinity : 0.0);
    }
    return true;
}

std::size_t PatternMaster::arc_row(const Arc& arc) {
    if (const auto row = arc_rows_.find(arc); row != arc_rows_.end()) return row->second;
    SparseVector entries;
    for (std::size_t p = 0; p < arcs_.size(); ++p) {
        if (std::ranges::find(arcs_[p], arc) != arcs_[p].end()) entries.add(model_.column(p), 1.0);
    }
    const std::size_t row = model_.add_row(entries, -LinearProgram::infinity, LinearProgram::infinity);
    const SparseVector lacking{{static_cast<int>(row)}, {1.0}};
    model_.add_columns(std::span(&lacking, 1), std::vector<double>{1.0});
    arc_rows_.emplace(arc, row);
    row_arcs_.push_back(arc);
    arc_bounds_.emplace_back(-HUGE_VAL, HUGE_VAL);
    return row;
}

void PatternMaster::bound_arcs(std::span<const ArcBound> bounds) {
    for (auto& bound : arc_bounds_) bound = {-HUGE_VAL, HUGE_VAL};
    for (const ArcBound& bound : bounds) {
        auto& [lower, upper] = arc_bounds_[arc_row(bound.arc) - first_arc_row()];
        lower = std::max(lower, bound.lower);
        upper = std::min(upper, bound.upper);
    }
    for (std::size_t r = 0; r < arc_bounds_.size(); ++r) {
        const auto [lower, upper] = arc_bounds_[r];
        model_.set_row_bounds(first_arc_row() + r, std::isinf(lower) ? -LinearProgram::infinity : lower,
                              std::isinf(upper) ? LinearProgram::infinity : upper);
    }
}

bool PatternMaster::solve(const Deadline& deadline) {
    return model_.solve(LinearProgram::Method::dual, deadline);
}

std::uint64_t PatternMaster::least_load(std::size_t kind) const {
    const std::uint64_t capacity = capacities_[kind];
    return capacity <= slack_ ? 0 : (capacity - slack_ + unit_ - 1) / unit_;
}

template <typename W>
std::vector<W> PatternMaster::richest(const LoadKnapsack<W>& knapsack, const std::vector<std::vector<W>>& arc_worth) const {
    std::vector<W> richest(counts_.size(), W{});
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] == 0) continue;
        const std::vector<W>* end = arc_worth.empty() || arc_worth[items_.size() + k].empty() ? nullptr : &arc_worth[items_.size() + k];
        for (std::uint64_t load = least_load(k); load <= top_load(k); ++load) {
            if (knapsack.reached(load)) richest[k] = std::max(richest[k], knapsack.best(load) + (end ? (*end)[load] : W{}));
        }
    }
    return richest;
}

PatternMaster::Priced PatternMaster::price(std::size_t per_kind, std::size_t most, const Deadline& deadline) {
    const std::size_t types = items_.size();
    const auto duals = model_.duals();
    const std::vector<double> worths(duals.begin(), duals.begin() + static_cast<std::ptrdiff_t>(types));
    Priced priced;
    for (std::size_t i = 0; i < types; ++i) priced.shortfall += worths[i] * static_cast<double>(demand_[i]);
    std::vector<std::vector<double>> arc_worth;
    if (keep_arcs_) {
        arc_worth.resize(types + counts_.size());
        for (std::size_t r = 0; r < row_arcs_.size(); ++r) {
            const double dual = duals[first_arc_row() + r];
            if (dual == 0.0) continue;
            const Arc& arc = row_arcs_[r];
            if (arc_worth[arc.type].empty()) arc_worth[arc.type].assign(widest_ + 1, 0.0);
            arc_worth[arc.type][arc.load] += dual;
            const auto [lower, upper] = arc_bounds_[r];
            const double bound = dual > 0.0 ? lower : upper;
            if (!std::isinf(bound)) priced.shortfall += dual * bound;
        }
    }
    pricing_.fill({.weights = weights_, .worths = worths, .limit = demand_, .rooms = widest_, .loads = Loads::exact,
                   .order = keep_arcs_ ? &order_ : nullptr, .arc_worth = keep_arcs_ ? &arc_worth : nullptr});
    deadline.spend(pricing_.work());
    using Candidate = std::tuple<double, std::size_t, std::uint64_t>;  // minus the gain, the kind, the load
    std::vector<Candidate> better;
    const std::size_t keep = std::min(per_kind, most);
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] == 0) continue;
        const std::vector<double>* end = arc_worth.empty() || arc_worth[types + k].empty() ? nullptr : &arc_worth[types + k];
        double richest = 0.0;
        std::vector<Candidate> of_kind;  // the best so far, best first
        for (std::uint64_t load = least_load(k); load <= top_load(k); ++load) {
            if (!pricing_.reached(load)) continue;
            const double worth = pricing_.best(load) + (end ? (*end)[load] : 0.0);
            richest = std::max(richest, worth);
            // A pattern lowers the master when its worth passes minus the dual of its kind's count.
            const Candidate candidate{-(worth + duals[types + k]), k, load};
            if (load == 0 || -std::get<0>(candidate) <= 1e-9) continue;
            if (of_kind.size() == keep && (keep == 0 || !(candidate < of_kind.back()))) continue;
            if (of_kind.size() == keep) of_kind.pop_back();
            of_kind.insert(std::ranges::upper_bound(of_kind, candidate), candidate);
        }
        priced.shortfall -= static_cast<double>(counts_[k]) * richest;
        better.insert(better.end(), of_kind.begin(), of_kind.end());
    }
    const std::size_t taken = std::min(better.size(), most);
    std::ranges::partial_sort(better, better.begin() + static_cast<std::ptrdiff_t>(taken));
    for (std::size_t c = 0; c < taken; ++c) priced.better.emplace_back(std::get<1>(better[c]), std::get<2>(better[c]));
    return priced;
}

bool PatternMaster::add(const Priced& priced) {
    const std::size_t before = model_.patterns();
    for (const auto& [kind, load] : priced.better) add(kind, pricing_.pattern(load));
    return model_.patterns() > before;
}

Prices PatternMaster::prices() const {
    return prices_of(model_.duals().data(), items_.size());
}

// What the demands are worth at whole-number prices, with what the arc bounds promise: an arc's
// dual counts only where its sign leans on a bound the solves have on that arc (a least flow for
// a positive dual, a most for a negative one), and then as its price times that bound. Against it,
// each kind's count times its richest pattern in its window, by a knapsack over whole numbers.
bool PatternMaster::refuted() const {
    const std::size_t types = items_.size();
    const auto duals = model_.duals();
    const Prices prices = this->prices();
    WholeBound promise;
    promise.add(Checked{promised(prices, demand_), false});
    std::vector<std::vector<std::int64_t>> arc_worth;
    if (keep_arcs_) {
        arc_worth.resize(types + counts_.size());
        for (std::size_t r = 0; r < row_arcs_.size(); ++r) {
            const double dual = duals[first_arc_row() + r];
            const auto [lower, upper] = arc_bounds_[r];
            const double bound = dual > 0.0 ? lower : upper;
            if (dual == 0.0 || std::isinf(bound)) continue;
            const Arc& arc = row_arcs_[r];
            if (arc_worth[arc.type].empty()) arc_worth[arc.type].assign(widest_ + 1, 0);
            arc_worth[arc.type][arc.load] += arc_price(dual);
            promise.row(arc_price(dual), std::llround(bound));
        }
    }
    LoadKnapsack<std::int64_t> exact;
    exact.fill({.weights = weights_, .worths = prices, .limit = demand_, .rooms = widest_, .loads = Loads::exact,
                .patterns = false, .order = keep_arcs_ ? &order_ : nullptr, .arc_worth = keep_arcs_ ? &arc_worth : nullptr});
    const std::vector<std::int64_t> richest = this->richest(exact, arc_worth);
    std::vector<KindWorth> holds;
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] > 0) holds.push_back({counts_[k], richest[k]});
    }
    const auto total = promise.total();
    return total && refutes(*total, holds);
}

std::optional<Refutation> PatternMaster::refutation() const {
    if (!row_arcs_.empty()) return std::nullopt;
    Refutation refutation{prices(), std::vector<std::optional<std::int64_t>>(counts_.size()), slack_, demand_};
    const std::vector<std::int64_t> by_load = worth_by_load<std::int64_t>(weights_, refutation.prices, demand_, widest_);
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] > 0) refutation.richest[k] = richest_within(by_load, least_load(k), top_load(k));
    }
    if (!refutes(refutation, counts_, demand_, slack_)) return std::nullopt;
    return refutation;
}

std::vector<std::pair<std::size_t, double>> PatternMaster::uses() const {
    std::vector<std::pair<std::size_t, double>> used;
    const std::vector<double> values = this->values();
    for (std::size_t p = 0; p < values.size(); ++p) {
        if (values[p] > 1e-9) used.emplace_back(p, values[p]);
    }
    return used;
}

}  // namespace cutopt
