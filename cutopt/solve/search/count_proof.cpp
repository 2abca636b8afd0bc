#include "count_proof.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "arc_branching.h"
#include "../model/cut_within.h"
#include "counts_lp.h"
#include "kinds_search.h"
#include "../pricing/tight_patterns.h"

namespace cutopt {

namespace {

// Count vectors checked at most, and steps taken listing them: past these the proof is left undone.
constexpr std::size_t most_vectors = 5'000;
constexpr std::uint64_t most_steps = 2'000'000;

// The work deciding one count vector may take, so that a vector no method decides leaves time to
// the others, and a longer time limit decides the same vectors: nodes of CBC's search without a
// plan, and cells of the pricing tables of the branching on arcs (the vectors of a rack at three
// decimals take up to 1.7e9, a few seconds).
constexpr int most_search_nodes = 1000;
constexpr double most_arc_work = 3e9;

// Patterns listed to decide one count vector by CBC, at most.
constexpr std::size_t most_listed = 5'000;

// The work the search may take on a vector before the others have their turn (cells of its
// relaxation's pricing tables, a few hundredths of a second): it finds most of its plans early,
// and branching on arcs decides most vectors it leaves in a fraction of the time it would go on
// for. Work, not a share of the time, so that a longer time limit decides the same way.
constexpr double search_work = 2e7;

// Above this many cells in one round of the relaxation's pricing (a rack at three decimals has
// about 4.8 million), a vector that the first round does not refute gets column generation to its
// end before the searches: over the one relaxation, whose columns every vector shares, that
// refutes most vectors for less than a node of branching on arcs, which builds its own afresh.
// On smaller tables the searches decide faster than that.
constexpr double settle_above_work = 2e6;

constexpr std::size_t no_budget = std::numeric_limits<std::size_t>::max();

bool costs_lengths_only(const Stage& stage) {
    return !stage.maximise && !stage.offcuts && std::ranges::all_of(stage.item_cost, [](std::uint64_t c) { return c == 0; });
}

// The count vectors within the budgets that no kind can grow in. Every kind costs in one budget
// at most; one that costs in none is taken to its limit.
class CountVectors {
public:
    CountVectors(std::vector<std::uint64_t> limits, std::vector<std::size_t> budget_of, std::vector<std::uint64_t> cost,
                 std::vector<std::uint64_t> budgets)
        : limits_(std::move(limits)), budget_of_(std::move(budget_of)), cost_(std::move(cost)), left_(std::move(budgets)),
          counts_(limits_.size(), 0), rest_(left_.size(), 0),
          cheapest_skipped_(left_.size(), std::numeric_limits<std::uint64_t>::max()) {
        for (std::size_t k = 0; k < limits_.size(); ++k) {
            if (budget_of_[k] != no_budget) rest_[budget_of_[k]] += cost_[k] * limits_[k];
        }
    }

    // Calls `visit` with each vector until it returns false; false then, or when the listing
    // runs too long.
    template <typename Visit>
    bool each(Visit visit) { return extend(0, visit); }

private:
    // A budget whose spending cannot go below a kind left short of its limit is never used up
    // enough to stop that kind growing.
    bool hopeless() const {
        for (std::size_t b = 0; b < left_.size(); ++b) {
            if (left_[b] >= rest_[b] && left_[b] - rest_[b] >= cheapest_skipped_[b]) return true;
        }
        return false;
    }

    template <typename Visit>
    bool extend(std::size_t k, Visit& visit) {
        if (++steps_ > most_steps) return false;
        if (hopeless()) return true;
        if (k == limits_.size()) return visit(counts_);
        const std::size_t b = budget_of_[k];
        if (b == no_budget) {
            counts_[k] = limits_[k];
            return extend(k + 1, visit);
        }
        rest_[b] -= cost_[k] * limits_[k];
        const std::uint64_t most = cost_[k] == 0 ? limits_[k] : std::min(limits_[k], left_[b] / cost_[k]);
        bool going = true;
        for (std::uint64_t n = most + 1; n-- > 0 && going;) {
            counts_[k] = n;
            left_[b] -= n * cost_[k];
            const std::uint64_t skipped = cheapest_skipped_[b];
            if (n < limits_[k]) cheapest_skipped_[b] = std::min(skipped, cost_[k]);
            going = extend(k + 1, visit);
            cheapest_skipped_[b] = skipped;
            left_[b] += n * cost_[k];
        }
        rest_[b] += cost_[k] * limits_[k];
        return going;
    }

    std::vector<std::uint64_t> limits_;
    std::vector<std::size_t> budget_of_;
    std::vector<std::uint64_t> cost_;
    std::vector<std::uint64_t> left_;
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint64_t> rest_;              // what the kinds not yet set could still spend
    std::vector<std::uint64_t> cheapest_skipped_;  // the least cost of a kind set below its limit
    std::uint64_t steps_ = 0;
};

// The items every plan that holds the held stages must cut: the forced ones, or all of them when
// a held stage places every item. Nothing when a held stage is of neither form.
std::optional<std::vector<bool>> must_cut(const StagedProblem& problem,
                                          const std::vector<std::pair<std::size_t, std::uint64_t>>& held) {
    std::vector<bool> must = problem.forced;
    for (const auto& [s, value] : held) {
        const Stage& stage = problem.stages[s];
        if (costs_lengths_only(stage)) continue;
        if (stage.offcuts) return std::nullopt;
        std::uint64_t everything = 0;
        for (std::size_t i = 0; i < problem.items.size(); ++i) everything += stage.item_cost[i] * problem.items[i].count;
        const bool kinds_free = std::ranges::all_of(stage.kind_cost, [](std::uint64_t c) { return c == 0; });
        if (!stage.maximise || !kinds_free || value < everything) return std::nullopt;
        must.assign(problem.items.size(), true);
    }
    return must;
}

// Decides a count vector the relaxation could not refute. First, for a fixed amount of work, the
// search that fills one length at a time, quick to find plans. Then, when the patterns a plan
// within the vector can use are few (every one of them wastes at most what the vector's lengths
// hold beyond the pieces), CBC searches them all, and where it stops undecided, a plan from the
// relaxation is sought. Else a plan from the relaxation. Then, where there is no plan yet,
// branching on arcs, from the patterns the relaxation uses, whose relaxation over the patterns
// within the slack refutes at its root much that the one over all patterns could not: it alone
// refutes.
Outcome decide(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities,
               const std::vector<std::uint64_t>& counts, std::uint64_t slack, CountsLp& lp, const Deadline& deadline) {
    const auto plan_or_stop = [](std::vector<Cut> cuts) { return cuts.empty() ? Outcome{} : Outcome::found_plan(std::move(cuts)); };
    if (Outcome found = fill_kinds(items, capacities, counts, lp, deadline, search_work); !found.stopped()) return found;
    std::vector<PatternPool> pools;
    std::size_t listed = 0;
    for (std::size_t k = 0; k < counts.size() && listed <= most_listed; ++k) {
        auto pool = counts[k] == 0 ? PatternPool{} : patterns_within_waste(items, capacities[k], slack, most_listed - listed, &deadline);
        listed = pool ? listed + pool->size() : most_listed + 1;
        if (pool) pools.push_back(std::move(*pool));
    }
    if (listed <= most_listed) {
        Outcome search = cut_within(items, pools, counts, deadline, most_search_nodes);
        if (search.stopped()) return plan_or_stop(lp.plan_within(counts, deadline));
        if (search.found()) return search;
        // CBC's word that there is no plan rests on its floating-point arithmetic: the
        // branching on arcs, whose every refutation is checked in whole numbers, must agree.
    } else if (std::vector<Cut> plan = lp.plan_within(counts, deadline); !plan.empty()) {
        return Outcome::found_plan(std::move(plan));
    }
    std::vector<StockCount> stock;
    for (std::size_t k = 0; k < counts.size(); ++k) stock.push_back({capacities[k], counts[k]});
    return branch_on_arcs(items, stock, [&] { return lp.patterns_used(counts, deadline); }, deadline, most_arc_work);
}

}  // namespace

Outcome prove_by_counts(const StagedProblem& problem, std::size_t stage,
                        const std::vector<std::pair<std::size_t, std::uint64_t>>& held, std::uint64_t value,
                        std::set<std::vector<std::uint64_t>>& refuted_before, const Deadline& deadline,
                        std::size_t most_decided) {
    // Nothing costs less than nothing; a stage of another form is no business of this proof.
    if (!costs_lengths_only(problem.stages[stage])) return {};
    if (value == 0) return Outcome::none();
    const auto must = must_cut(problem, held);
    if (!must) return {};
    std::vector<ItemType> items;
    std::vector<std::size_t> item_of;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (!(*must)[i] || problem.items[i].count == 0) continue;
        items.push_back(problem.items[i]);
        item_of.push_back(i);
        total += problem.items[i].size * problem.items[i].count;
    }
    // Budgets: this stage's below the value, then each held stage that costs lengths only.
    std::vector<const Stage*> costing{&problem.stages[stage]};
    std::vector<std::uint64_t> budgets{value - 1};
    for (const auto& [s, held_value] : held) {
        if (!costs_lengths_only(problem.stages[s])) continue;
        costing.push_back(&problem.stages[s]);
        budgets.push_back(held_value);
    }
    std::vector<std::uint64_t> limits, costs, capacities;
    std::vector<std::size_t> budget_of;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        const KindOfStock& kind = problem.kinds[k];
        capacities.push_back(kind.capacity);
        // A length that holds none of the pieces is left out of a plan at no loss.
        std::uint64_t useful = 0;
        for (const ItemType& item : items) useful += item.size <= kind.capacity ? item.count : 0;
        limits.push_back(std::min(useful, kind.available.value_or(useful)));
        std::size_t b = no_budget;
        for (std::size_t c = 0; c < costing.size(); ++c) {
            if (costing[c]->kind_cost[k] == 0) continue;
            if (b != no_budget) return {};  // a kind in two budgets: not listed here
            b = c;
        }
        budget_of.push_back(b);
        costs.push_back(b == no_budget ? 0 : costing[b]->kind_cost[k]);
    }
    // The vectors to decide are listed first: past `most_decided` of them the proof is not tried.
    std::vector<std::pair<std::vector<std::uint64_t>, std::uint64_t>> to_decide;  // and the slack of each
    const bool listed = CountVectors(limits, budget_of, costs, budgets).each([&](const std::vector<std::uint64_t>& counts) {
        std::uint64_t room = 0;
        for (std::size_t k = 0; k < counts.size(); ++k) room += counts[k] * capacities[k];
        if (room < total) return true;  // not even the pieces' length fits
        if (refuted_before.count(counts) > 0) return true;
        to_decide.emplace_back(counts, room - total);
        return to_decide.size() <= std::min(most_vectors, most_decided);
    });
    if (to_decide.size() > most_decided || !CountsLp::priceable(items, capacities)) return {};
    CountsLp lp(items, capacities);
    std::vector<Cut> cheaper;
    // A vector left undecided spoils the proof, but the others may still hold a better plan: each
    // gets a bounded amount of work, until one gives a plan.
    bool undecided = to_decide.size() > most_vectors;
    to_decide.resize(std::min(to_decide.size(), most_vectors));
    for (const auto& [counts, slack] : to_decide) {
        if (deadline.passed()) {
            undecided = true;
            break;
        }
        const Verdict verdict =
            lp.check_work() > settle_above_work ? lp.settle(counts, deadline) : lp.check(counts, deadline);
        if (verdict == Verdict::refuted) {
            refuted_before.insert(counts);
            continue;
        }
        if (verdict == Verdict::stopped) {
            undecided = true;
            break;
        }
        Outcome decided = decide(items, capacities, counts, slack, lp, deadline);
        undecided = undecided || !decided.infeasible();
        if (decided.infeasible()) refuted_before.insert(counts);
        if (decided.found()) {
            cheaper = std::move(decided.plan);
            break;
        }
    }
    if (cheaper.empty()) {
        if (!listed || undecided) return {};
        Outcome proof = Outcome::none();
        proof.bound = value;
        return proof;
    }
    for (Cut& cut : cheaper) {
        for (Piece& piece : cut.pieces) piece.type = item_of[piece.type];
    }
    return Outcome::found_plan(std::move(cheaper));
}

}  // namespace cutopt
