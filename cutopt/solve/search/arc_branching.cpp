#include "arc_branching.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

#include "../pricing/arcs.h"
#include "../pricing/load_knapsack.h"
#include "../model/column_generation.h"
#include "../model/pattern_master.h"
#include "../model/rounding.h"
#include "../start/greedy.h"

namespace cutopt {

namespace {

// Patterns added per round of pricing, over all kinds: the master's solves, which cost most,
// slow down as its columns grow, more than rounds are saved beyond a few a round.
constexpr std::size_t columns_per_round = 5;
constexpr double unbounded = std::numeric_limits<double>::infinity();
// Deeper than this the search gives up: it keeps the recursion's stack in bounds.
constexpr std::size_t deepest = 5'000;
// The knapsack holds a table of item types by loads, and fills it at every step with each copy
// of each type from every load: past this many cells (80 types of pieces on stock of 120,000
// units, a rack at three decimals), or this much work, the job is left undecided.
constexpr double most_cells = 1e7;
constexpr double most_work = 3e7;

// The relaxation at a node of the branching: its verdict, and where open the value of every
// pattern with the pieces left uncut and arc flow lacking.
struct NodeRelaxation {
    Verdict verdict = Verdict::stopped;
    std::vector<double> values;
    double uncut = 0.0;
};

class ArcSearch {
public:
    // `counts` of the master's kinds; loads in the master's units.
    ArcSearch(const std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts, PatternMaster& master,
              const Deadline& deadline, double work_budget)
        : demand_(demand), counts_(counts), deadline_(deadline), most_work_(work_budget), master_(master) {
        for (std::size_t i = 0; i < demand.size(); ++i) items_.push_back({master.weights()[i], demand[i]});
        for (std::size_t k = 0; k < counts.size(); ++k) capacities_.push_back(master.top_load(k));
    }

    Outcome::Status node(std::vector<ArcBound>& bounds);
    const std::vector<Cut>& plan() const { return plan_; }

private:
    NodeRelaxation relax(const std::vector<ArcBound>& bounds);
    std::map<Arc, double> flows(const std::vector<double>& values) const;
    bool decompose(const std::map<Arc, double>& flows);
    bool round(const std::vector<double>& values);
    bool round(const std::vector<double>& values, const std::vector<std::size_t>& order, double up);

    const std::vector<std::uint64_t>& demand_;
    const std::vector<std::uint64_t>& counts_;
    const Deadline& deadline_;
    double most_work_;
    double work_ = 0.0;  // cells of pricing tables filled so far
    PatternMaster& master_;
    std::vector<ItemType> items_;           // in the master's units, for the plans rounded
    std::vector<std::uint64_t> capacities_;  // likewise
    std::vector<Cut> plan_;
};

// Column generation at the node's bounds to the end, or until the prices refute the node; the
// exact check when the floating-point sum suggests it, or when nothing prices out.
NodeRelaxation ArcSearch::relax(const std::vector<ArcBound>& bounds) {
    master_.bound_arcs(bounds);
    // The node's own budget of pricing work: past it, the master is not solved again.
    const auto solve = [&](const Deadline& until) { return work_ <= most_work_ && master_.solve(until); };
    const auto price = [&](bool optimal) {
        if (!optimal) return Round::stopped;
        // Every piece cut and every bound met: no pattern can do better, and nothing refutes it.
        if (master_.uncut() <= 1e-9) return Round::settled;
        work_ += master_.pricing_work();
        const PatternMaster::Priced priced = master_.price(SIZE_MAX, columns_per_round, deadline_);
        if ((priced.better.empty() || priced.shortfall > 1e-9) && master_.refuted()) return Round::refuted;
        return master_.add(priced) ? Round::added : Round::settled;
    };
    switch (generate_columns(solve, price, deadline_)) {
        case Verdict::refuted: return {Verdict::refuted, {}, 0.0};
        case Verdict::open: return {Verdict::open, master_.values(), master_.uncut()};
        case Verdict::stopped: break;
    }
    return {};
}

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
    const std::size_t types = demand_.size();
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
    std::vector<std::uint64_t> cut(types, 0), used(counts_.size(), 0);
    for (std::uint64_t path = 0; path < paths; ++path) {
        std::vector<std::uint64_t> copies(types, 0);
        std::uint64_t load = 0;
        std::optional<std::size_t> kind;
        while (!(kind = take(ending[load]))) {
            const auto type = take(on[load]);
            if (!type) return false;
            ++copies[*type];
            load += master_.weights()[*type];
        }
        if (load > master_.top_load(*kind) || ++used[*kind] > counts_[*kind]) return false;
        Cut one{*kind, {}, 1};
        for (std::size_t i = 0; i < types; ++i) {
            if (copies[i] > 0) one.pieces.push_back({i, copies[i]});
            cut[i] += copies[i];
        }
        plan_.push_back(std::move(one));
    }
    return cut == demand_;
}

// A plan near the relaxation, tried at every node before it branches: every pattern's value
// rounded to the nearest whole number, most used first, each copy cut down to the pieces still
// wanted, and the pieces left filled into the lengths left; failing that, the values rounded down.
// Branching alone reaches a plan only once every arc flow is whole, which on jobs of many piece
// lengths takes hundreds of nodes, where most nodes' relaxations are a few pieces from a plan.
bool ArcSearch::round(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, std::greater<>(), [&](std::size_t p) { return values[p]; });
    return round(values, order, 0.5) || round(values, order, 1e-9);
}

bool ArcSearch::round(const std::vector<double>& values, const std::vector<std::size_t>& order, double up) {
    std::vector<std::uint64_t> demand = demand_, left = counts_;
    std::vector<Cut> cuts;
    take_whole_parts(master_.columns(), values, up, order, demand, left, cuts);
    std::vector<Cut> rest = fill_within(items_, demand, capacities_, left, deadline_);
    if (rest.empty() && std::ranges::any_of(demand, [](std::uint64_t d) { return d > 0; })) return false;
    cuts.insert(cuts.end(), rest.begin(), rest.end());
    plan_ = merged(std::move(cuts));
    return true;
}

Outcome::Status ArcSearch::node(std::vector<ArcBound>& bounds) {
    if (deadline_.passed() || work_ > most_work_ || bounds.size() > deepest) return Outcome::Status::stopped;
    const NodeRelaxation relaxed = relax(bounds);
    if (relaxed.verdict == Verdict::refuted) return Outcome::Status::infeasible;
    if (relaxed.verdict == Verdict::stopped) return Outcome::Status::stopped;
    if (relaxed.uncut < 1e-6 && round(relaxed.values)) return Outcome::Status::found;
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
        return relaxed.uncut < 1e-6 && decompose(flows(relaxed.values)) ? Outcome::Status::found : Outcome::Status::stopped;
    }
    bounds.push_back({branch->first, std::ceil(branch->second), unbounded});
    Outcome::Status result = node(bounds);
    bounds.pop_back();
    if (result != Outcome::Status::infeasible) return result;
    bounds.push_back({branch->first, -unbounded, std::floor(branch->second)});
    result = node(bounds);
    bounds.pop_back();
    return result;
}

// Whether the knapsack's table of item types by loads stays small enough to fill at every node.
bool decidable(const PatternMaster& master, const std::vector<std::uint64_t>& demand) {
    const std::uint64_t widest = master.widest();
    double work = 0.0;
    for (std::size_t i = 0; i < demand.size(); ++i) {
        const std::uint64_t weight = master.weights()[i];
        if (weight > 0) work += static_cast<double>(widest + 1) * static_cast<double>(std::min(demand[i], widest / weight));
    }
    return master.pricing_work() <= most_cells && work <= most_work;
}

}  // namespace

Outcome branch_on_arcs(const std::vector<ItemType>& items, const std::vector<StockCount>& stock,
                           const PatternSource& start, const Deadline& deadline, double work_budget) {
    Worth room = 0, need = 0;
    for (const StockCount& kind : stock) room += Worth{kind.capacity} * Worth{kind.count};
    for (const ItemType& item : items) need += Worth{item.size} * Worth{item.count};
    if (need > room) return Outcome::none();  // not even the items' length fits
    // Nothing to cut, or a piece of no length, is not for this search to decide.
    if (std::ranges::none_of(items, [](const ItemType& item) { return item.count > 0; }) ||
        std::ranges::any_of(items, [](const ItemType& item) { return item.count > 0 && item.size == 0; })) {
        return {};
    }
    // The kinds of no stock are left out; `kept` maps back.
    std::vector<std::size_t> kept;
    std::vector<std::uint64_t> capacities, counts;
    for (std::size_t k = 0; k < stock.size(); ++k) {
        if (stock[k].count == 0) continue;
        kept.push_back(k);
        capacities.push_back(stock[k].capacity);
        counts.push_back(stock[k].count);
    }
    const std::vector<std::uint64_t> demand = demands(items);
    PatternMaster master(items, capacities, PatternMaster::Arcs::kept);
    if (!decidable(master, demand)) return {};
    master.set(demand, counts);
    if (start) {
        for (const auto& pattern : start()) {
            for (std::size_t k = 0; k < capacities.size(); ++k) master.add(k, pattern);
        }
    }
    ArcSearch search(demand, counts, master, deadline, work_budget);
    std::vector<ArcBound> bounds;
    switch (search.node(bounds)) {
        case Outcome::Status::found: {
            std::vector<Cut> cuts = search.plan();
            for (Cut& cut : cuts) cut.stock = kept[cut.stock];
            return Outcome::found_plan(merged(std::move(cuts)));
        }
        case Outcome::Status::infeasible: return Outcome::none();
        case Outcome::Status::stopped: break;
    }
    return {};
}

}  // namespace cutopt
