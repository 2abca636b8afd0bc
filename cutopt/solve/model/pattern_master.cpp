#include "pattern_master.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "../bounds/prices.h"

namespace cutopt {

namespace {

// Pricing tables over the loads are held in memory up to this much work too.
constexpr double largest_work = 1e8;

}  // namespace

PatternMaster::PatternMaster(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities)
    : items_(items), capacities_(capacities), model_(items.size() + capacities.size()) {
    std::uint64_t unit = 0;
    for (const ItemType& item : items) unit = std::gcd(unit, item.size);
    unit_ = unit == 0 ? 1 : unit;
    for (const ItemType& item : items) weights_.push_back(item.size / unit_);
    for (const std::uint64_t capacity : capacities) widest_ = std::max(widest_, capacity / unit_);
    std::vector<SparseVector> uncut;
    for (std::size_t i = 0; i < items.size(); ++i) uncut.push_back({{static_cast<int>(i)}, {1.0}});
    model_.add_columns(uncut, std::vector<double>(items.size(), 1.0));
    set(demands(items), std::vector<std::uint64_t>(capacities.size(), 0));
}

bool PatternMaster::priceable() const {
    return widest_ <= largest_table && pricing_work() <= largest_work;
}

double PatternMaster::pricing_work() const {
    return static_cast<double>(weights_.size()) * static_cast<double>(widest_ + 1);
}

bool PatternMaster::add(std::size_t kind, std::span<const Piece> pieces) {
    std::vector<std::uint64_t> key;
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) {
        key.insert(key.end(), {piece.type, piece.copies});
        load += items_[piece.type].size * piece.copies;
    }
    if (load == 0 || load > capacities_[kind] || !known_.emplace(kind, std::move(key)).second) return false;
    SparseVector column = column_of(pieces);
    column.add(items_.size() + kind, 1.0);
    const bool usable = capacities_[kind] - load <= slack_ &&
                        std::ranges::all_of(pieces, [&](const Piece& piece) { return piece.copies <= demand_[piece.type]; });
    model_.add_column(column, 0.0, usable ? LinearProgram::infinity : 0.0);
    columns_.push_back({kind, {pieces.begin(), pieces.end()}, load});
    return true;
}

bool PatternMaster::set(const std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts) {
    demand_ = demand;
    counts_ = counts;
    std::uint64_t room = 0, total = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        room += counts[k] * capacities_[k];
        model_.set_row_bounds(items_.size() + k, -LinearProgram::infinity, static_cast<double>(counts[k]));
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        total += items_[i].size * demand[i];
        model_.set_row_bounds(i, static_cast<double>(demand[i]), static_cast<double>(demand[i]));
    }
    if (room < total) return false;
    slack_ = room - total;
    for (std::size_t p = 0; p < columns_.size(); ++p) {
        const Column& column = columns_[p];
        const bool usable = capacities_[column.kind] - column.load <= slack_ &&
                            std::ranges::all_of(column.pieces, [&](const Piece& piece) { return piece.copies <= demand[piece.type]; });
        model_.set_column_upper(items_.size() + p, usable ? LinearProgram::infinity : 0.0);
    }
    return true;
}

bool PatternMaster::solve(const Deadline& deadline) {
    return model_.solve(LinearProgram::Method::dual, deadline);
}

std::uint64_t PatternMaster::least_load(std::size_t kind) const {
    const std::uint64_t capacity = capacities_[kind];
    return capacity <= slack_ ? 0 : (capacity - slack_ + unit_ - 1) / unit_;
}

PatternMaster::Priced PatternMaster::price(std::size_t per_kind, std::size_t most) {
    const std::size_t types = items_.size();
    const auto duals = model_.duals();
    // At an optimum no item's dual passes the cost of leaving a piece uncut; before one, capped there.
    std::vector<double> worths(types);
    Priced priced;
    for (std::size_t i = 0; i < types; ++i) {
        worths[i] = std::min(duals[i], 1.0);
        priced.shortfall += worths[i] * static_cast<double>(demand_[i]);
    }
    pricing_.fill({.weights = weights_, .worths = worths, .limit = demand_, .rooms = widest_, .loads = Loads::exact});
    std::vector<std::tuple<double, std::size_t, std::uint64_t>> better;  // minus the gain, the kind, the load
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] == 0) continue;
        const std::uint64_t top = capacities_[k] / unit_;
        double richest = 0.0;
        std::vector<std::tuple<double, std::size_t, std::uint64_t>> of_kind;
        for (std::uint64_t load = least_load(k); load <= top; ++load) {
            if (!pricing_.reached(load)) continue;
            richest = std::max(richest, pricing_.best(load));
            // A pattern lowers the master when its worth passes minus the dual of its kind's count.
            const double gain = pricing_.best(load) + duals[types + k];
            if (gain > 1e-9) of_kind.emplace_back(-gain, k, load);
        }
        priced.shortfall -= static_cast<double>(counts_[k]) * richest;
        const std::size_t taken = std::min(of_kind.size(), per_kind);
        std::ranges::partial_sort(of_kind, of_kind.begin() + static_cast<std::ptrdiff_t>(taken));
        better.insert(better.end(), of_kind.begin(), of_kind.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    const std::size_t taken = std::min(better.size(), most);
    std::ranges::partial_sort(better, better.begin() + static_cast<std::ptrdiff_t>(taken));
    // Columns go in kind by kind: the order CLP meets them in steers its choice among equal bases.
    std::stable_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken),
                     [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
    for (std::size_t c = 0; c < taken; ++c) priced.better.emplace_back(std::get<1>(better[c]), std::get<2>(better[c]));
    return priced;
}

bool PatternMaster::add(const Priced& priced) {
    const std::size_t before = columns_.size();
    for (const auto& [kind, load] : priced.better) add(kind, pricing_.pattern(load));
    return columns_.size() > before;
}

// The richest pattern of each kind at the prices comes from a knapsack over whole numbers, over
// the loads that waste at most the slack.
std::optional<Refutation> PatternMaster::refute() const {
    Refutation refutation{prices(), std::vector<std::optional<std::int64_t>>(counts_.size()), slack_};
    const std::vector<std::int64_t> by_load = worth_by_load<std::int64_t>(weights_, refutation.prices, demand_, widest_);
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] > 0) refutation.richest[k] = richest_within(by_load, least_load(k), capacities_[k] / unit_);
    }
    if (!refutes(refutation, counts_, demand_, slack_)) return std::nullopt;
    return refutation;
}

Prices PatternMaster::prices() const {
    return prices_of(model_.duals().data(), items_.size());
}

std::vector<std::pair<std::size_t, double>> PatternMaster::uses() const {
    std::vector<std::pair<std::size_t, double>> used;
    const auto values = this->values();
    for (std::size_t p = 0; p < columns_.size(); ++p) {
        if (values[p] > 1e-9) used.emplace_back(p, values[p]);
    }
    return used;
}

}  // namespace cutopt
