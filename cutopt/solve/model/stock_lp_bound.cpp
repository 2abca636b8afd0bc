#include <algorithm>
#include <cmath>

#include "../bounds/prices.h"
#include "../bounds/whole_bound.h"
#include "../pricing/pattern_enumeration.h"
#include "stock_lp.h"

namespace cutopt {

namespace {

// Duals become whole multiples of 1 / price_unit, the scale of every proof; larger ones than this
// are cut, which any Lagrangian bound allows.
constexpr double scale = static_cast<double>(price_unit);
constexpr double largest_dual = 1e9;

// A dual in whole units, 0 where its sign would lean on a bound its row does not have.
Worth whole_dual(double dual, bool has_lower, bool has_upper) {
    if (!std::isfinite(dual) || (dual > 0.0 && !has_lower) || (dual < 0.0 && !has_upper)) return 0;
    return static_cast<Worth>(std::llround(std::clamp(dual, -largest_dual, largest_dual) * scale));
}

}  // namespace

Worth StockLp::whole_load_term(const std::vector<Worth>& held, std::size_t kind, std::uint64_t load) const {
    const auto weight = [&](const Stage& stage) { return stage.offcuts ? Worth{stage.offcuts->weight(kind, load * unit_)} : Worth{0}; };
    const Stage& current = problem_.stages[stage_];
    Worth term = (current.maximise ? -1 : 1) * static_cast<Worth>(scale) * weight(current);
    for (std::size_t h = 0; h < held_.size(); ++h) term -= held[h] * weight(problem_.stages[held_[h].first]);
    return term;
}

// The richest pattern of every kind at whole-number values, exactly: one table over the loads of
// the longest kind where it fits, else a search that needs none; nothing when that runs too long.
// Where drops are weighed, each exact load's worth less its term, over a table of exact loads.
std::optional<std::vector<Worth>> StockLp::richest_by_kind(const std::vector<Worth>& values, const std::vector<Worth>& held,
                                                           const Deadline& deadline) const {
    std::vector<Worth> out;
    if (!tables_fit()) {
        if (loads_matter() || weights_.size() > most_types_searched) return std::nullopt;
        for (const KindOfStock& kind : problem_.kinds) {
            const auto richest = richest_pattern<Worth>(weights_, values, demands(problem_.items), kind.capacity / unit_, deadline);
            if (!richest) return std::nullopt;
            out.push_back(richest->worth);
        }
        return out;
    }
    std::uint64_t widest = 0;
    for (const KindOfStock& kind : problem_.kinds) widest = std::max(widest, kind.capacity / unit_);
    std::vector<Worth> richest = worth_by_load<Worth>(weights_, values, demands(problem_.items), widest);
    if (loads_matter()) {
        for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
            Worth best = 0;  // no pattern of the kind is worth more than the empty length's nothing
            for (std::uint64_t load = 1; load <= problem_.kinds[k].capacity / unit_; ++load) {
                if (richest[load] != unreached_worth<Worth>()) best = std::max(best, richest[load] - whole_load_term(held, k, load));
            }
            out.push_back(best);
        }
        return out;
    }
    for (std::size_t load = 1; load < richest.size(); ++load) richest[load] = std::max(richest[load], richest[load - 1]);
    for (const KindOfStock& kind : problem_.kinds) out.push_back(richest[kind.capacity / unit_]);
    return out;
}

// The Lagrangian bound of the duals, in whole numbers: every row's dual times the bound of its
// row it leans on, plus, for every kind, the most lengths of it a plan can use times the most
// negative reduced cost of its patterns, the richest found by a knapsack over whole numbers.
// Any duals give a bound so, in the stage's minimised sense. The prices it is made of are kept:
// the patterns within a gap are listed by them.
std::optional<StockLp::WholePrices> StockLp::whole_prices(const Prices& prices, std::size_t stage, const Deadline& deadline) const {
    const Stage& current = problem_.stages[stage];
    const Worth sign = current.maximise ? -1 : 1, unit_scale = static_cast<Worth>(scale);
    const std::size_t n = problem_.items.size(), first_held = model_.rows().first_side_row();
    WholeBound total;
    std::vector<Worth> held(held_.size());
    for (std::size_t h = 0; h < held_.size(); ++h) {
        const bool at_least = problem_.stages[held_[h].first].maximise;
        held[h] = whole_dual(prices.duals[first_held + h], at_least, !at_least);
        total.row(held[h], held_[h].second);
    }
    WholePrices whole;
    whole.values.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ItemType& item = problem_.items[i];
        const Worth dual = whole_dual(prices.duals[i], true, true);
        total.row(dual, dual > 0 && !problem_.forced[i] ? 0 : item.count);
        Checked value{dual, false};
        value.add(Checked::product(-sign * unit_scale, current.item_cost[i]));
        for (std::size_t h = 0; h < held_.size(); ++h) value.add(Checked::product(held[h], problem_.stages[held_[h].first].item_cost[i]));
        if (value.overflowed) return std::nullopt;
        whole.values[i] = value.value;
    }
    whole.held = held;
    const auto richest = richest_by_kind(whole.values, held, deadline);
    if (!richest) return std::nullopt;
    for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
        const KindOfStock& kind = problem_.kinds[k];
        Checked constant = Checked::product(sign * unit_scale, current.kind_cost[k]);
        for (std::size_t h = 0; h < held_.size(); ++h) constant.add(Checked::product(-held[h], problem_.stages[held_[h].first].kind_cost[k]));
        if (kind.available) {
            const Worth dual = whole_dual(prices.duals[model_.rows().kind_row(k)], false, true);
            constant.add(-dual);
            total.row(dual, *kind.available);
        }
        if (constant.overflowed) return std::nullopt;
        whole.constants.push_back(constant.value);
        constant.add(-std::max(Worth{0}, (*richest)[k]));
        if (constant.overflowed) return std::nullopt;
        whole.most_negative.push_back(std::min(Worth{0}, constant.value));
        total.kind(kind.available.value_or(most_lengths_), constant.value);
    }
    const auto sum = total.total();
    if (!sum) return std::nullopt;
    whole.total = *sum;
    return whole;
}

// Worth units of the stage: at least total / scale when minimised, at most -total / scale when
// maximised.
std::uint64_t StockLp::whole_bound(Worth total, bool maximise) {
    const Worth unit_scale = static_cast<Worth>(scale);
    if (!maximise) return total <= 0 ? 0 : static_cast<std::uint64_t>((total + unit_scale - 1) / unit_scale);
    return total >= 0 ? 0 : static_cast<std::uint64_t>(-total / unit_scale);
}

// A plan better than the incumbent by a whole step of the stage's values costs at most `target`
// (scaled, in the minimised sense), and the bound's inequality, term by term, says what each of
// its patterns may cost beyond its kind's most negative reduced cost: no more than the gap.
std::optional<std::vector<PatternColumn>> StockLp::patterns_within(std::uint64_t incumbent, std::uint64_t granularity,
                                                                   std::size_t most, const Deadline& deadline) const {
    if (!whole_) return std::nullopt;
    const Worth unit_scale = static_cast<Worth>(scale);
    const Worth target = problem_.stages[stage_].maximise ? -unit_scale * (Worth{incumbent} + granularity)
                                                          : unit_scale * (Worth{incumbent} - granularity);
    const Worth gap = target - whole_->total;
    std::vector<PatternColumn> found;
    if (gap < 0) return found;
    const std::vector<std::uint64_t> limit = demands(problem_.items);
    const bool by_load = loads_matter();
    for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
        const Worth least = whole_->constants[k] - whole_->most_negative[k] - gap;
        // Where drops are weighed, a pattern must be worth its load's term more: every pattern
        // worth the least term more is listed, then each is held to its own.
        std::optional<Worth> least_term;
        const std::uint64_t rooms = problem_.kinds[k].capacity / unit_;
        for (std::uint64_t load = 1; by_load && load <= rooms; ++load) {
            const Worth term = whole_load_term(whole_->held, k, load);
            if (!least_term || term < *least_term) least_term = term;
        }
        auto patterns = patterns_worth(weights_, whole_->values, limit, rooms, least + least_term.value_or(0),
                                       most - found.size(), deadline);
        if (!patterns) return std::nullopt;
        for (auto& pattern : *patterns) {
            if (by_load) {
                Worth worth = 0;
                std::uint64_t load = 0;
                for (const Piece& piece : pattern) {
                    worth += whole_->values[piece.type] * static_cast<Worth>(piece.copies);
                    load += weights_[piece.type] * piece.copies;
                }
                if (worth - whole_load_term(whole_->held, k, load) < least) continue;
            }
            found.push_back({k, std::move(pattern)});
        }
    }
    return found;
}

}  // namespace cutopt
