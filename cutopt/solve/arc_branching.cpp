#include "arc_branching.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

#include "model/linear_program.h"

#include "arcs.h"
#include "bounds/prices.h"
#include "bounds/refutation.h"
#include "model/load_knapsack.h"

namespace cutopt {

namespace {

// Patterns added per round of pricing, over all kinds: the master's solves, which cost most,
// slow down as its columns grow, more than rounds are saved beyond a few a round.
constexpr std::size_t columns_per_round = 5;
constexpr double unbounded = std::numeric_limits<double>::infinity();
// Deeper than this the search gives up: it keeps the recursion's stack in bounds.
constexpr std::size_t deepest = 5'000;
// The knapsack holds a table of item types by loads, and fills it at every step with each copy
// of each type from every load: past this many cells, or this much work, the job is left undecided.
constexpr double most_cells = 4e6;
constexpr double most_work = 3e7;

// The job in units of the common divisor of its lengths, so that the tables stay small.
struct ArcJob {
    std::vector<std::uint64_t> sizes, demand;
    std::vector<std::uint64_t> capacities, counts;  // of every kind
    std::uint64_t slack = 0;                         // what the stock holds beyond the items
    std::uint64_t widest = 0;

    std::uint64_t lowest_load(std::size_t kind) const { return capacities[kind] - std::min(slack, capacities[kind]); }
};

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

// An arc's type beyond the item types stands for a stock kind: the arc from the load a pattern
// of that kind ends at.
Arc end_of(const ArcJob& job, std::size_t kind, std::uint64_t load) { return {job.sizes.size() + kind, load}; }

// Rows: one per item type, cut exactly; one per kind, at most its count; one per arc ever
// branched on. Columns: one per item type for its pieces left uncut, and one per arc row for
// flow it lacks, at a cost of 1 each, so that every node's relaxation has a solution and duals;
// and the patterns, free.
class ArcMaster {
public:
    explicit ArcMaster(const ArcJob& job);

    void add_pattern(std::size_t kind, std::vector<Piece> pieces);
    Relaxed solve(const std::vector<ArcBound>& bounds, const Deadline& deadline);

    std::size_t kind(std::size_t p) const { return kinds_[p]; }
    const std::vector<Arc>& arcs(std::size_t p) const { return pattern_arcs_[p]; }

private:
    std::size_t arc_row(const Arc& arc);
    void set_bounds(const std::vector<ArcBound>& bounds);
    bool refuted();
    // The patterns that lower the master most, by kind and load, and the Lagrangian bound of
    // the duals in floating point, which says when the exact check is worth its knapsack.
    struct Priced {
        std::vector<std::pair<std::size_t, std::uint64_t>> better;
        double lagrangian = 0.0;
    };
    Priced price();
    bool add(const Priced& priced);
    std::size_t first_arc_row() const { return job_.sizes.size() + job_.capacities.size(); }

    const ArcJob& job_;
    std::vector<std::size_t> order_;
    LinearProgram model_;
    std::vector<std::size_t> kinds_;
    std::vector<std::vector<Arc>> pattern_arcs_;
    std::vector<std::size_t> pattern_columns_;
    std::set<std::vector<Arc>> known_;
    std::map<Arc, std::size_t> rows_;                    // an arc's row
    std::vector<Arc> row_arcs_;                          // by arc row, from the first
    std::vector<std::pair<double, double>> arc_bounds_;  // by arc row, at this node
    LoadKnapsack<double> pricing_;
    LoadKnapsack<std::int64_t> exact_;
};

ArcMaster::ArcMaster(const ArcJob& job)
    : job_(job), order_(path_order(job.sizes)), model_(job.sizes.size() + job.capacities.size()) {
    const std::size_t types = job.sizes.size();
    for (std::size_t i = 0; i < types; ++i) {
        model_.add_column(SparseVector{{static_cast<int>(i)}, {1.0}}, 1.0);
        model_.set_row_bounds(i, static_cast<double>(job.demand[i]), static_cast<double>(job.demand[i]));
    }
    for (std::size_t k = 0; k < job.capacities.size(); ++k) {
        model_.set_row_bounds(types + k, -LinearProgram::infinity, static_cast<double>(job.counts[k]));
    }
}

void ArcMaster::add_pattern(std::size_t kind, std::vector<Piece> pieces) {
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) {
        if (piece.copies > job_.demand[piece.type]) return;
        load += job_.sizes[piece.type] * piece.copies;
    }
    if (load == 0 || load > job_.capacities[kind] || load < job_.lowest_load(kind)) return;
    std::vector<Arc> arcs = arcs_of(pieces, job_.sizes, order_);
    arcs.push_back(end_of(job_, kind, load));
    if (!known_.insert(arcs).second) return;
    SparseVector column = column_of(pieces);
    column.add(job_.sizes.size() + kind, 1.0);
    for (const Arc& arc : arcs) {
        if (const auto row = rows_.find(arc); row != rows_.end()) column.add(row->second, 1.0);
    }
    pattern_columns_.push_back(model_.add_column(column, 0.0));
    kinds_.push_back(kind);
    pattern_arcs_.push_back(std::move(arcs));
}

std::size_t ArcMaster::arc_row(const Arc& arc) {
    if (const auto row = rows_.find(arc); row != rows_.end()) return row->second;
    SparseVector columns;
    for (std::size_t p = 0; p < pattern_arcs_.size(); ++p) {
        if (std::ranges::find(pattern_arcs_[p], arc) != pattern_arcs_[p].end()) columns.add(pattern_columns_[p], 1.0);
    }
    const std::size_t row = model_.add_row(columns, -LinearProgram::infinity, LinearProgram::infinity);
    model_.add_column(SparseVector{{static_cast<int>(row)}, {1.0}}, 1.0);
    rows_.emplace(arc, row);
    row_arcs_.push_back(arc);
    arc_bounds_.emplace_back(-unbounded, unbounded);
    return row;
}

void ArcMaster::set_bounds(const std::vector<ArcBound>& bounds) {
    for (auto& bound : arc_bounds_) bound = {-unbounded, unbounded};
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

// The duals as whole prices: one per item type, and one per arc row whose sign leans on a bound
// the row has at this node (0 otherwise). Every plan's patterns are worth, at these prices, the
// prices' worth over the demands plus each arc's price times its flow, which the bound limits;
// so when that passes, over the kinds, each count times its richest pattern (an exact knapsack
// over loads), no plan exists.
bool ArcMaster::refuted() {
    const std::size_t types = job_.sizes.size(), kinds = job_.capacities.size();
    const auto duals = model_.duals();
    const Prices prices = prices_of(duals.data(), types);
    std::vector<std::vector<std::int64_t>> arc_worth(types + kinds);
    Worth promise = promised(prices, job_.demand);
    for (std::size_t r = 0; r < arc_bounds_.size(); ++r) {
        const double dual = duals[first_arc_row() + r];
        const auto [lower, upper] = arc_bounds_[r];
        const double bound = dual > 0.0 ? lower : upper;
        if (dual == 0.0 || std::isinf(bound)) continue;
        const std::int64_t price = std::llround(std::clamp(dual, lowest_price, -lowest_price) * static_cast<double>(price_unit));
        const Arc& arc = row_arcs_[r];
        if (arc_worth[arc.type].empty()) arc_worth[arc.type].assign(job_.widest + 1, 0);
        arc_worth[arc.type][arc.load] += price;
        promise += Worth{price} * static_cast<Worth>(std::llround(bound));
    }
    exact_.fill({.weights = job_.sizes, .worths = prices, .limit = job_.demand, .rooms = job_.widest, .loads = Loads::exact,
                 .patterns = false, .order = &order_, .arc_worth = &arc_worth});
    std::vector<KindWorth> holds;
    for (std::size_t k = 0; k < kinds; ++k) {
        const auto& ends = arc_worth[types + k];
        std::int64_t richest = 0;
        for (std::uint64_t load = job_.lowest_load(k); load <= job_.capacities[k]; ++load) {
            if (exact_.reached(load)) richest = std::max(richest, exact_.best(load) + (ends.empty() ? 0 : ends[load]));
        }
        holds.push_back({job_.counts[k], richest});
    }
    return refutes(promise, holds);
}

// The patterns that lower the master most, each the richest of its load for its kind.
ArcMaster::Priced ArcMaster::price() {
    const std::size_t types = job_.sizes.size(), kinds = job_.capacities.size();
    const auto duals = model_.duals();
    const std::vector<double> worth(duals.begin(), duals.begin() + std::ssize(job_.sizes));
    std::vector<std::vector<double>> arc_worth(types + kinds);
    for (std::size_t r = 0; r < row_arcs_.size(); ++r) {
        const double dual = duals[first_arc_row() + r];
        if (dual == 0.0) continue;
        const Arc& arc = row_arcs_[r];
        if (arc_worth[arc.type].empty()) arc_worth[arc.type].assign(job_.widest + 1, 0.0);
        arc_worth[arc.type][arc.load] += dual;
    }
    pricing_.fill({.weights = job_.sizes, .worths = worth, .limit = job_.demand, .rooms = job_.widest, .loads = Loads::exact,
                   .order = &order_, .arc_worth = &arc_worth});
    std::vector<std::tuple<double, std::size_t, std::uint64_t>> better;  // minus the gain, the kind, the load
    double lagrangian = model_.objective();
    for (std::size_t k = 0; k < kinds; ++k) {
        const auto& ends = arc_worth[types + k];
        double most = duals[types + k];
        for (std::uint64_t load = std::max<std::uint64_t>(1, job_.lowest_load(k)); load <= job_.capacities[k]; ++load) {
            if (!pricing_.reached(load)) continue;
            const double gain = pricing_.best(load) + (ends.empty() ? 0.0 : ends[load]) + duals[types + k];
            most = std::max(most, gain);
            if (gain > 1e-9) better.emplace_back(-gain, k, load);
        }
        lagrangian -= static_cast<double>(job_.counts[k]) * most;
    }
    const std::size_t taken = std::min(better.size(), columns_per_round);
    std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
    Priced priced{{}, lagrangian};
    for (std::size_t c = 0; c < taken; ++c) priced.better.emplace_back(std::get<1>(better[c]), std::get<2>(better[c]));
    return priced;
}

// False when every pattern priced is a column already.
bool ArcMaster::add(const Priced& priced) {
    const std::size_t before = kinds_.size();
    for (const auto& [kind, load] : priced.better) add_pattern(kind, pricing_.pattern(load));
    return kinds_.size() > before;
}

Relaxed ArcMaster::solve(const std::vector<ArcBound>& bounds, const Deadline& deadline) {
    set_bounds(bounds);
    while (!deadline.passed()) {
        if (!model_.solve(LinearProgram::Method::dual, deadline)) return {};
        // Every piece cut and every bound met: no pattern can do better, and nothing refutes it.
        if (model_.objective() > 1e-9) {
            const Priced priced = price();
            if ((priced.better.empty() || priced.lagrangian > 1e-9) && refuted()) return {Relaxed::Kind::refuted, {}, 0.0};
            if (add(priced)) continue;
        }
        Relaxed relaxed{Relaxed::Kind::packable, {}, model_.objective()};
        const auto values = model_.values();
        for (const std::size_t column : pattern_columns_) relaxed.values.push_back(values[column]);
        return relaxed;
    }
    return {};
}

class ArcSearch {
public:
    ArcSearch(const ArcJob& job, const Deadline& deadline) : job_(job), deadline_(deadline), master_(job) {}

    enum class Result { found, none, stopped };
    Result node(std::vector<ArcBound>& bounds);
    ArcMaster& master() { return master_; }
    const std::vector<Cut>& plan() const { return plan_; }

private:
    std::map<Arc, double> flows(const std::vector<double>& values) const;
    bool decompose(const std::map<Arc, double>& flows);

    const ArcJob& job_;
    const Deadline& deadline_;
    ArcMaster master_;
    std::vector<Cut> plan_;
};

std::map<Arc, double> ArcSearch::flows(const std::vector<double>& values) const {
    std::map<Arc, double> flow;
    for (std::size_t p = 0; p < values.size(); ++p) {
        if (values[p] <= 1e-9) continue;
        for (const Arc& arc : master_.arcs(p)) flow[arc] += values[p];
    }
    return flow;
}

// Whole flows on every arc are a plan: each stock length a path from load 0 along arcs with flow
// left, to a load where a kind's end arc has flow left. At every load the flow in is the flow on
// and the flow ending, so every path finds its way.
bool ArcSearch::decompose(const std::map<Arc, double>& flow) {
    const std::size_t types = job_.sizes.size();
    std::map<std::uint64_t, std::vector<std::pair<std::size_t, std::uint64_t>>> on, ending;  // type or kind, flow left
    std::uint64_t paths = 0;
    for (const auto& [arc, value] : flow) {
        const auto whole = static_cast<std::uint64_t>(std::llround(value));
        if (whole == 0) continue;
        if (arc.type < types) {
            on[arc.load].emplace_back(arc.type, whole);
        } else {
            ending[arc.load].emplace_back(arc.type - types, whole);
            paths += whole;
        }
    }
    const auto take = [](std::vector<std::pair<std::size_t, std::uint64_t>>& arcs) -> std::optional<std::size_t> {
        const auto left = std::ranges::find_if(arcs, [](const auto& a) { return a.second > 0; });
        if (left == arcs.end()) return std::nullopt;
        --left->second;
        return left->first;
    };
    std::vector<std::uint64_t> cut(types, 0), used(job_.capacities.size(), 0);
    for (std::uint64_t path = 0; path < paths; ++path) {
        std::vector<std::uint64_t> copies(types, 0);
        std::uint64_t load = 0;
        std::optional<std::size_t> kind;
        while (!(kind = take(ending[load]))) {
            const auto type = take(on[load]);
            if (!type) return false;
            ++copies[*type];
            load += job_.sizes[*type];
        }
        if (load > job_.capacities[*kind] || ++used[*kind] > job_.counts[*kind]) return false;
        Cut one{*kind, {}, 1};
        for (std::size_t i = 0; i < types; ++i) {
            if (copies[i] > 0) one.pieces.push_back({i, copies[i]});
            cut[i] += copies[i];
        }
        plan_.push_back(std::move(one));
    }
    return cut == job_.demand;
}

ArcSearch::Result ArcSearch::node(std::vector<ArcBound>& bounds) {
    if (deadline_.passed() || bounds.size() > deepest) return Result::stopped;
    const Relaxed relaxed = master_.solve(bounds, deadline_);
    if (relaxed.kind == Relaxed::Kind::refuted) return Result::none;
    if (relaxed.kind == Relaxed::Kind::stopped) return Result::stopped;
    // The fractional arc nearest the start of the paths, the most fractional among equals.
    std::optional<std::pair<Arc, double>> branch;
    const auto part = [](double value) { return value - std::floor(value); };
    for (const auto& [arc, value] : flows(relaxed.values)) {
        if (part(value) < 1e-6 || part(value) > 1.0 - 1e-6) continue;
        if (!branch || arc.load < branch->first.load ||
            (arc.load == branch->first.load && std::abs(part(value) - 0.5) < std::abs(part(branch->second) - 0.5))) {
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

// The job scaled down by the common divisor of its lengths, with the kinds of no stock left out
// (`kept` maps back). Nothing when it cannot be decided here.
std::optional<ArcJob> scaled(const std::vector<ItemType>& items, const std::vector<StockCount>& stock,
                             std::vector<std::size_t>& kept) {
    std::uint64_t unit = 0;
    for (const ItemType& item : items) {
        if (item.count == 0) continue;
        if (item.size == 0) return std::nullopt;
        unit = std::gcd(unit, item.size);
    }
    for (const StockCount& kind : stock) unit = kind.count > 0 ? std::gcd(unit, kind.capacity) : unit;
    if (unit == 0) return std::nullopt;
    ArcJob job;
    Worth room = 0, need = 0;
    for (std::size_t k = 0; k < stock.size(); ++k) {
        if (stock[k].count == 0) continue;
        kept.push_back(k);
        job.capacities.push_back(stock[k].capacity / unit);
        job.counts.push_back(stock[k].count);
        job.widest = std::max(job.widest, job.capacities.back());
        room += Worth{job.capacities.back()} * Worth{stock[k].count};
    }
    double work = 0.0;
    for (const ItemType& item : items) {
        job.sizes.push_back(item.size / unit);
        job.demand.push_back(item.count);
        need += Worth{job.sizes.back()} * Worth{item.count};
        if (job.sizes.back() > 0) {
            work += static_cast<double>(job.widest + 1) * static_cast<double>(std::min(item.count, job.widest / job.sizes.back()));
        }
    }
    if (static_cast<double>(items.size()) * static_cast<double>(job.widest + 1) > most_cells || work > most_work) return std::nullopt;
    job.slack = static_cast<std::uint64_t>(std::min(room - need, Worth{job.widest}));
    return job;
}

}  // namespace

ArcDecision branch_on_arcs(const std::vector<ItemType>& items, const std::vector<StockCount>& stock,
                           const std::vector<std::vector<Piece>>& start, const Deadline& deadline) {
    Worth room = 0, need = 0;
    for (const StockCount& kind : stock) room += Worth{kind.capacity} * Worth{kind.count};
    for (const ItemType& item : items) need += Worth{item.size} * Worth{item.count};
    if (need > room) return {{}, true};  // not even the items' length fits
    std::vector<std::size_t> kept;
    const auto job = scaled(items, stock, kept);
    if (!job) return {};
    ArcSearch search(*job, deadline);
    for (const auto& pattern : start) {
        for (std::size_t k = 0; k < job->capacities.size(); ++k) search.master().add_pattern(k, pattern);
    }
    std::vector<ArcBound> bounds;
    switch (search.node(bounds)) {
        case ArcSearch::Result::found: {
            std::vector<Cut> cuts = search.plan();
            for (Cut& cut : cuts) cut.stock = kept[cut.stock];
            return {merged(std::move(cuts)), true};
        }
        case ArcSearch::Result::none: return {{}, true};
        case ArcSearch::Result::stopped: break;
    }
    return {};
}

}  // namespace cutopt
