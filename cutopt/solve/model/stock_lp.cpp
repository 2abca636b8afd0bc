#include "stock_lp.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "../pricing/pattern_enumeration.h"
#include "column_generation.h"

namespace cutopt {

StockLp::StockLp(const StagedProblem& problem)
    : problem_(problem), model_(staged_rows(problem, {})) {
    for (const ItemType& item : problem.items) {
        unit_ = std::gcd(unit_, item.size);
        most_lengths_ += item.count;
    }
    if (unit_ == 0) unit_ = 1;
    for (const ItemType& item : problem.items) weights_.push_back(item.size / unit_);
}

StockLp::~StockLp() = default;

bool StockLp::add_column(std::size_t kind, std::vector<Piece> pieces) {
    std::vector<PatternColumn> one;
    one.push_back({kind, std::move(pieces)});
    return model_.add(std::move(one)) > 0;
}

// The library grows its arrays on every call, so columns go in together; at no cost until the
// next solve sets the costs of its stage.
void StockLp::add_columns(std::vector<PatternColumn> batch) { model_.add(std::move(batch)); }

void StockLp::hold(std::size_t stage, std::uint64_t value) {
    model_.hold(held_row(problem_.stages[stage], value));
    held_.emplace_back(stage, value);
}

StockLp::Prices StockLp::prices(std::size_t stage) const {
    const Stage& current = problem_.stages[stage];
    const double sign = current.maximise ? -1.0 : 1.0;
    const auto duals = model_.duals();
    const std::size_t n = problem_.items.size();
    const std::size_t first_held = model_.rows().first_side_row();
    Prices prices;
    prices.duals.assign(duals.begin(), duals.end());
    prices.lagrangian = model_.objective();
    prices.values.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        prices.values[i] = duals[i] - sign * static_cast<double>(current.item_cost[i]);
        for (std::size_t h = 0; h < held_.size(); ++h) {
            prices.values[i] += duals[first_held + h] * static_cast<double>(problem_.stages[held_[h].first].item_cost[i]);
        }
    }
    for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
        double constant = sign * static_cast<double>(current.kind_cost[k]);
        for (std::size_t h = 0; h < held_.size(); ++h) {
            constant -= duals[first_held + h] * static_cast<double>(problem_.stages[held_[h].first].kind_cost[k]);
        }
        if (problem_.kinds[k].available) constant -= duals[model_.rows().kind_row(k)];
        prices.constants.push_back(constant);
    }
    return prices;
}

bool StockLp::tables_fit() const {
    return std::ranges::all_of(problem_.kinds,
                               [&](const KindOfStock& kind) { return pricing_table_fits(weights_.size(), kind.capacity / unit_); });
}

bool StockLp::priceable() const {
    // Drops weighed depend on a pattern's whole load: only a table over exact loads prices them.
    if (loads_matter()) return tables_fit();
    return tables_fit() || weights_.size() <= most_types_searched;
}

bool StockLp::loads_matter() const {
    if (problem_.stages[stage_].offcuts) return true;
    return std::ranges::any_of(held_, [&](const Held& h) { return problem_.stages[h.first].offcuts.has_value(); });
}

double StockLp::load_term(const Prices& prices, std::size_t kind, std::uint64_t load) const {
    const auto weight = [&](const Stage& stage) {
        return stage.offcuts ? static_cast<double>(stage.offcuts->weight(kind, load * unit_)) : 0.0;
    };
    const Stage& current = problem_.stages[stage_];
    double term = (current.maximise ? -1.0 : 1.0) * weight(current);
    const std::size_t first_held = model_.rows().first_side_row();
    for (std::size_t h = 0; h < held_.size(); ++h) term -= prices.duals[first_held + h] * weight(problem_.stages[held_[h].first]);
    return term;
}

// The pattern of the kind whose worth less its load's term is the most, over every load the
// table reaches exactly, and that worth; none when the kind holds no pattern.
std::optional<std::pair<double, std::uint64_t>> StockLp::richest_by_load(const Prices& prices, std::size_t kind) const {
    std::optional<std::pair<double, std::uint64_t>> best;
    for (std::uint64_t load = 1; load <= problem_.kinds[kind].capacity / unit_; ++load) {
        if (!pricing_.reached(load)) continue;
        const double worth = pricing_.best(load) - load_term(prices, kind, load);
        if (!best || worth > best->first) best = {worth, load};
    }
    return best;
}

std::optional<bool> StockLp::price(Prices& prices, const Deadline& deadline) {
    const std::vector<std::uint64_t> limit = demands(problem_.items);
    // Kinds differ only in capacity: one table over the longest answers for all of them.
    const bool table = tables_fit();
    if (!priceable()) return std::nullopt;
    std::uint64_t widest = 0;
    for (const KindOfStock& kind : problem_.kinds) widest = std::max(widest, kind.capacity / unit_);
    const bool by_load = loads_matter();
    if (table) {
        pricing_.fill({.weights = weights_, .worths = prices.values, .limit = limit, .rooms = widest, .loads = by_load ? Loads::exact : Loads::within});
        deadline.spend(pricing_.work());
    }
    bool added = false;
    for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
        const KindOfStock& kind = problem_.kinds[k];
        double best = 0.0;
        std::vector<Piece> pattern;
        if (by_load) {
            // No pattern at all: nothing of the kind lowers the master.
            const auto richest = richest_by_load(prices, k);
            best = richest ? richest->first : -HUGE_VAL;
            if (richest) pattern = pricing_.pattern(richest->second);
        } else if (table) {
            best = pricing_.best(kind.capacity / unit_);
            pattern = pricing_.pattern(kind.capacity / unit_);
        } else {
            auto richest = richest_pattern<double>(weights_, prices.values, limit, kind.capacity / unit_, deadline);
            if (!richest) return std::nullopt;
            best = richest->worth;
            pattern = std::move(richest->pieces);
        }
        const double reduced = best == -HUGE_VAL ? HUGE_VAL : prices.constants[k] - best;
        prices.most_negative.push_back(std::min(0.0, reduced));
        const double most = static_cast<double>(kind.available.value_or(most_lengths_));
        prices.lagrangian += most * prices.most_negative.back();
        if (reduced < -1e-9 * (1.0 + std::abs(prices.constants[k])) && !pattern.empty()) {
            // A pattern the master holds already lowers nothing: CLP's tolerances let it look so.
            added = add_column(k, std::move(pattern)) || added;
        }
    }
    return added;
}

StockLp::Bound StockLp::solve(std::size_t stage, const Deadline& deadline) {
    const Stage& current = problem_.stages[stage];
    const double sign = current.maximise ? -1.0 : 1.0;
    stage_ = stage;
    whole_.reset();
    std::optional<Prices> best;
    for (std::size_t c = 0; c < model_.patterns(); ++c) {
        model_.set_cost(c, sign * pattern_cost(current, model_.pattern(c).kind, model_.pattern(c).pieces));
    }
    Bound bound;
    // Each round's duals give a Lagrangian bound, the best kept: where a kind could not be priced,
    // those duals bound nothing, and the last bound stands.
    const auto round = [&](bool optimal) {
        if (!optimal) return Round::stopped;
        Prices found = prices(stage);
        const std::size_t before = model_.patterns();
        const auto priced = price(found, deadline);
        if (!priced) return Round::stopped;
        if (!best || found.lagrangian > best->lagrangian) {
            bound = {true, sign * found.lagrangian, std::nullopt};
            best = std::move(found);
        }
        for (std::size_t c = before; c < model_.patterns(); ++c) {
            model_.set_cost(c, sign * pattern_cost(current, model_.pattern(c).kind, model_.pattern(c).pieces));
        }
        return *priced ? Round::added : Round::settled;
    };
    // A relaxation of a hundred thousand item types takes seconds and hundreds of megabytes to
    // solve: not for nothing.
    if (priceable()) {
        generate_columns([&](const Deadline& until) { return model_.solve(LinearProgram::Method::primal, until); }, round, deadline);
    }
    if (bound.valid) whole_ = whole_prices(*best, stage, deadline);
    if (whole_) bound.whole = whole_bound(whole_->total, current.maximise);
    return bound;
}

}  // namespace cutopt
