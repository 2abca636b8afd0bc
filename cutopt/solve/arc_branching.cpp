#include "arc_branching.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <coin/ClpSimplex.hpp>

#include "arc_knapsack.h"
#include "packing_lp.h"
#include "whole_knapsack.h"

namespace cutopt {

namespace {

constexpr std::size_t columns_per_round = 10;
constexpr double unbounded = std::numeric_limits<double>::infinity();
// Deeper than this the search gives up: it keeps the recursion's stack in bounds.
constexpr std::size_t deepest = 5'000;

// A bound on the flow of one arc, from one branch: a least or a most.
struct ArcBound {
    Arc arc;
    double lower = -unbounded;
    double upper = unbounded;
};

struct Relaxed {
    enum class Kind { refuted, packable, stopped } kind = Kind::stopped;
    std::vector<double> values;  // of every pattern, when packable
    double uncut = 0.0;          // pieces left uncut and arc flow lacking
};

// Rows: one per item type, cut exactly; one counting the lengths; one per arc ever branched on.
// Columns: one per item type for its pieces left uncut, and one per arc row for flow it lacks,
// at a cost of 1 each, so that every node's relaxation has a solution and duals; and the
// patterns, free.
class ArcMaster {
public:
    ArcMaster(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths);

    void add_pattern(std::vector<Piece> pieces);
    Relaxed solve(const std::vector<ArcBound>& bounds, const Deadline& deadline);

    const std::vector<std::vector<Piece>>& patterns() const { return patterns_; }
    const std::vector<Arc>& arcs(std::size_t p) const { return pattern_arcs_[p]; }
    const std::vector<std::uint64_t>& sizes() const { return sizes_; }

private:
    int arc_row(const Arc& arc);
    void set_bounds(const std::vector<ArcBound>& bounds);
    bool refuted();
    bool add_priced();
    std::uint64_t lowest_load() const { return capacity_ - std::min(slack_, capacity_); }

    std::vector<std::uint64_t> sizes_, demand_;
    std::uint64_t capacity_, lengths_, slack_;
    std::vector<std::size_t> order_;
    std::unique_ptr<ClpSimplex> model_;
    std::vector<std::vector<Piece>> patterns_;
    std::vector<std::vector<Arc>> pattern_arcs_;
    std::vector<int> pattern_columns_;
    std::set<std::vector<Arc>> known_;
    std::map<Arc, int> rows_;                            // an arc's row
    std::vector<std::pair<double, double>> arc_bounds_;  // by arc row, less the first ones
    std::vector<Arc> row_arcs_;                          // by arc row, less the first ones
    ArcKnapsack<double> pricing_;
    ArcKnapsack<std::int64_t> exact_;
};

ArcMaster::ArcMaster(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths)
    : capacity_(capacity), lengths_(lengths), model_(std::make_unique<ClpSimplex>()), pricing_({}, 0), exact_({}, 0) {
    for (const ItemType& item : items) {
        sizes_.push_back(item.size);
        demand_.push_back(item.count);
    }
    slack_ = lengths * capacity - total_size(items);
    order_ = path_order(sizes_);
    pricing_ = ArcKnapsack<double>(sizes_, capacity);
    exact_ = ArcKnapsack<std::int64_t>(sizes_, capacity);
    model_->setLogLevel(0);
    model_->resize(static_cast<int>(items.size() + 1), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        const double one = 1.0;
        model_->addColumn(1, &row, &one, 0.0, COIN_DBL_MAX, 1.0);
        model_->setRowBounds(row, static_cast<double>(demand_[i]), static_cast<double>(demand_[i]));
    }
    model_->setRowBounds(static_cast<int>(items.size()), -COIN_DBL_MAX, static_cast<double>(lengths));
}

void ArcMaster::add_pattern(std::vector<Piece> pieces) {
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) {
        if (piece.copies > demand_[piece.type]) return;
        load += sizes_[piece.type] * piece.copies;
    }
    if (load > capacity_ || load < lowest_load()) return;
    std::vector<Arc> arcs = arcs_of(pieces, sizes_, order_);
    if (!known_.insert(arcs).second) return;
    std::vector<int> rows;
    std::vector<double> counts;
    for (const Piece& piece : pieces) {
        rows.push_back(static_cast<int>(piece.type));
        counts.push_back(static_cast<double>(piece.copies));
    }
    rows.push_back(static_cast<int>(sizes_.size()));
    counts.push_back(1.0);
    for (const Arc& arc : arcs) {
        if (const auto row = rows_.find(arc); row != rows_.end()) {
            rows.push_back(row->second);
            counts.push_back(1.0);
        }
    }
    pattern_columns_.push_back(model_->numberColumns());
    model_->addColumn(static_cast<int>(rows.size()), rows.data(), counts.data(), 0.0, COIN_DBL_MAX, 0.0);
    patterns_.push_back(std::move(pieces));
    pattern_arcs_.push_back(std::move(arcs));
}

int ArcMaster::arc_row(const Arc& arc) {
    if (const auto row = rows_.find(arc); row != rows_.end()) return row->second;
    std::vector<int> columns;
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        if (std::ranges::find(pattern_arcs_[p], arc) != pattern_arcs_[p].end()) columns.push_back(pattern_columns_[p]);
    }
    const std::vector<double> ones(columns.size(), 1.0);
    model_->addRow(static_cast<int>(columns.size()), columns.data(), ones.data(), -COIN_DBL_MAX, COIN_DBL_MAX);
    const int row = model_->numberRows() - 1;
    const double one = 1.0;
    model_->addColumn(1, &row, &one, 0.0, COIN_DBL_MAX, 1.0);
    rows_.emplace(arc, row);
    row_arcs_.push_back(arc);
    arc_bounds_.emplace_back(-unbounded, unbounded);
    return row;
}

void ArcMaster::set_bounds(const std::vector<ArcBound>& bounds) {
    for (auto& bound : arc_bounds_) bound = {-unbounded, unbounded};
    for (const ArcBound& bound : bounds) {
        const int row = arc_row(bound.arc);
        auto& [lower, upper] = arc_bounds_[static_cast<std::size_t>(row) - sizes_.size() - 1];
        lower = std::max(lower, bound.lower);
        upper = std::min(upper, bound.upper);
    }
    for (std::size_t r = 0; r < arc_bounds_.size(); ++r) {
        const auto [lower, upper] = arc_bounds_[r];
        model_->setRowBounds(static_cast<int>(sizes_.size() + 1 + r), std::isinf(lower) ? -COIN_DBL_MAX : lower,
                             std::isinf(upper) ? COIN_DBL_MAX : upper);
    }
}

// The duals as whole prices: one per item type, and one per arc row whose sign leans on a bound
// the row has at this node (0 otherwise). Every plan's patterns are worth, at these prices, the
// prices' worth over the demands plus each arc's price times its flow, which the bound limits;
// so when that passes `lengths` times the richest pattern (an exact knapsack over loads), no
// plan exists.
bool ArcMaster::refuted() {
    const std::size_t types = sizes_.size();
    const double* duals = model_->dualRowSolution();
    const Prices prices = prices_of(duals, types);
    std::vector<std::vector<std::int64_t>> arc_worth(types);
    Worth promised = 0;
    for (std::size_t i = 0; i < types; ++i) promised += Worth{prices[i]} * Worth{demand_[i]};
    for (std::size_t r = 0; r < arc_bounds_.size(); ++r) {
        const double dual = duals[types + 1 + r];
        const auto [lower, upper] = arc_bounds_[r];
        const double bound = dual > 0.0 ? lower : upper;
        if (dual == 0.0 || std::isinf(bound)) continue;
        const std::int64_t price = std::llround(std::clamp(dual, lowest_price, -lowest_price) * static_cast<double>(price_unit));
        const Arc& arc = row_arcs_[r];
        if (arc_worth[arc.type].empty()) arc_worth[arc.type].assign(capacity_ + 1, 0);
        arc_worth[arc.type][arc.load] += price;
        promised += Worth{price} * static_cast<Worth>(std::llround(bound));
    }
    constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::min();
    exact_.fill(prices, arc_worth, demand_, unreached);
    std::int64_t richest = 0;
    for (std::uint64_t load = lowest_load(); load <= capacity_; ++load) richest = std::max(richest, exact_.best(load));
    return promised > Worth{richest} * Worth{lengths_};
}

// The patterns of the window's loads that lower the master most; false when none does.
bool ArcMaster::add_priced() {
    const std::size_t types = sizes_.size();
    const double* duals = model_->dualRowSolution();
    const std::vector<double> worth(duals, duals + types);
    std::vector<std::vector<double>> arc_worth(types);
    for (std::size_t r = 0; r < row_arcs_.size(); ++r) {
        const double dual = duals[types + 1 + r];
        if (dual == 0.0) continue;
        const Arc& arc = row_arcs_[r];
        if (arc_worth[arc.type].empty()) arc_worth[arc.type].assign(capacity_ + 1, 0.0);
        arc_worth[arc.type][arc.load] += dual;
    }
    pricing_.fill(worth, arc_worth, demand_, -1e300);
    const double price_of_length = -duals[types];
    std::vector<std::pair<double, std::uint64_t>> better;
    for (std::uint64_t load = lowest_load(); load <= capacity_; ++load) {
        const double gain = pricing_.best(load) - price_of_length;
        if (pricing_.best(load) > -1e299 && gain > 1e-9) better.emplace_back(-gain, load);
    }
    const std::size_t taken = std::min(better.size(), columns_per_round);
    std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
    const std::size_t before = patterns_.size();
    for (std::size_t k = 0; k < taken; ++k) add_pattern(pricing_.pattern(better[k].second));
    return patterns_.size() > before;
}

Relaxed ArcMaster::solve(const std::vector<ArcBound>& bounds, const Deadline& deadline) {
    set_bounds(bounds);
    while (!deadline.passed()) {
        model_->setMaximumWallSeconds(std::max(0.01, deadline.seconds_left()));
        model_->dual();
        if (model_->status() != 0) return {};
        if (refuted()) return {Relaxed::Kind::refuted, {}, 0.0};
        if (add_priced()) continue;
        Relaxed relaxed{Relaxed::Kind::packable, {}, model_->objectiveValue()};
        const double* values = model_->primalColumnSolution();
        for (const int column : pattern_columns_) relaxed.values.push_back(values[column]);
        return relaxed;
    }
    return {};
}

class ArcSearch {
public:
    ArcSearch(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths, const Deadline& deadline)
        : items_(items), capacity_(capacity), lengths_(lengths), deadline_(deadline), master_(items, capacity, lengths) {}

    enum class Result { found, none, stopped };
    Result node(std::vector<ArcBound>& bounds);
    ArcMaster& master() { return master_; }
    const std::vector<Pattern>& plan() const { return plan_; }

private:
    std::map<Arc, double> flows(const std::vector<double>& values) const;
    bool decompose(const std::map<Arc, double>& flows);

    const std::vector<ItemType>& items_;
    std::uint64_t capacity_, lengths_;
    const Deadline& deadline_;
    ArcMaster master_;
    std::vector<Pattern> plan_;
};

std::map<Arc, double> ArcSearch::flows(const std::vector<double>& values) const {
    std::map<Arc, double> flow;
    for (std::size_t p = 0; p < values.size(); ++p) {
        if (values[p] <= 1e-9) continue;
        for (const Arc& arc : master_.arcs(p)) flow[arc] += values[p];
    }
    return flow;
}

// Whole flows on every arc are a plan: each stock length a path from load 0, along arcs with
// flow left, to a load where more paths end than go on.
bool ArcSearch::decompose(const std::map<Arc, double>& flow) {
    const auto& sizes = master_.sizes();
    std::map<std::uint64_t, std::vector<std::pair<Arc, std::uint64_t>>> out;
    std::map<std::uint64_t, std::int64_t> ending;
    std::uint64_t starting = 0;
    for (const auto& [arc, value] : flow) {
        const auto whole = static_cast<std::uint64_t>(std::llround(value));
        if (whole == 0) continue;
        out[arc.load].emplace_back(arc, whole);
        ending[arc.load + sizes[arc.type]] += static_cast<std::int64_t>(whole);
        ending[arc.load] -= static_cast<std::int64_t>(whole);
        if (arc.load == 0) starting += whole;
    }
    if (starting > lengths_) return false;
    std::vector<std::uint64_t> cut(items_.size(), 0);
    for (std::uint64_t path = 0; path < starting; ++path) {
        Pattern bin(items_.size(), 0);
        std::uint64_t load = 0;
        while (load == 0 || ending[load] <= 0) {
            auto& arcs = out[load];
            const auto next = std::ranges::find_if(arcs, [](const auto& a) { return a.second > 0; });
            if (next == arcs.end()) return false;
            --next->second;
            ++bin[next->first.type];
            load += sizes[next->first.type];
        }
        --ending[load];
        if (load > capacity_) return false;
        for (std::size_t i = 0; i < bin.size(); ++i) cut[i] += bin[i];
        plan_.push_back(std::move(bin));
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (cut[i] != items_[i].count) return false;
    }
    return true;
}

ArcSearch::Result ArcSearch::node(std::vector<ArcBound>& bounds) {
    if (deadline_.passed() || bounds.size() > deepest) return Result::stopped;
    const Relaxed relaxed = master_.solve(bounds, deadline_);
    if (relaxed.kind == Relaxed::Kind::refuted) return Result::none;
    if (relaxed.kind == Relaxed::Kind::stopped) return Result::stopped;
    // The fractional arc nearest the start of the paths, the most fractional among equals.
    std::optional<std::pair<Arc, double>> branch;
    for (const auto& [arc, value] : flows(relaxed.values)) {
        const double part = value - std::floor(value);
        if (part < 1e-6 || part > 1.0 - 1e-6) continue;
        if (!branch || arc.load < branch->first.load ||
            (arc.load == branch->first.load && std::abs(part - 0.5) < std::abs(branch->second - std::floor(branch->second) - 0.5))) {
            branch = {arc, value};
        }
    }
    if (!branch) {
        plan_.clear();
        // Without a fractional arc and with every piece cut the flows are a plan; else undecided.
        return relaxed.uncut < 1e-6 && decompose(flows(relaxed.values)) ? Result::found : Result::stopped;
    }
    bounds.push_back({branch->first, std::ceil(branch->second), unbounded});
    Result result = node(bounds);
    bounds.pop_back();
    if (result != Result::none) return result;
    bounds.push_back({branch->first, -unbounded, std::floor(branch->second)});
    result = node(bounds);
    bounds.pop_back();
    return result;
}

}  // namespace

Completion branch_on_arcs(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                          const std::vector<std::vector<Piece>>& start, const Deadline& deadline) {
    if (total_size(items) > lengths * capacity) return {{}, true};
    ArcSearch search(items, capacity, lengths, deadline);
    for (const auto& pattern : start) search.master().add_pattern(pattern);
    std::vector<ArcBound> bounds;
    switch (search.node(bounds)) {
        case ArcSearch::Result::found: return {search.plan(), true};
        case ArcSearch::Result::none: return {{}, true};
        case ArcSearch::Result::stopped: break;
    }
    return {{}, false};
}

}  // namespace cutopt
