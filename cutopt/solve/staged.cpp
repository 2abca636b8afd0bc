#include "staged.h"

#include <algorithm>
#include <set>

#include "bin_packing.h"
#include "bounds/volume_bound.h"
#include "start/drop_gathering.h"
#include "start/leftovers.h"
#include "start/staged_start.h"
#include "search/better_plan.h"
#include "search/count_proof.h"
#include "model/stock_lp.h"
#include "model/search_columns.h"

namespace cutopt {

namespace {

// Patterns listed for a proof by search over them, at most: beyond, CBC only looks for plans.
constexpr std::size_t most_enumerated = 20'000;

// CBC, improving a plan or proving it, stops after this many nodes with no better plan and no
// rise in its bound: past that it seldom finds either, and the methods after it wait. So a
// longer time limit ends only work that still makes progress.
constexpr int stall_nodes = 1000;

// The better plans the proof by count vectors may find before CBC has its turn, on jobs where all
// stock is bought: it finds one a round, each deciding a vector near the plan, which branching on
// arcs does in a few nodes, where CBC's search at the root alone can take seconds on jobs of a few
// hundred piece lengths and find nothing.
constexpr std::size_t rounds_before_search = 10;

// The search in whole numbers that checks CBC's proof over the patterns within the gap stops
// undecided after trying this many patterns: a budget of work, so that it decides alike on any machine.
constexpr std::uint64_t most_checked_work = 20'000'000;

// Better plans the search over the patterns within the gap may find on a stage that weighs
// drops, one a round, at most.
constexpr int most_drop_rounds = 8;

// CBC searches the patterns of jobs of at most this many item types.
constexpr std::size_t most_types_in_search = 20'000;

// A plan's patterns as columns of the relaxation, to go in together: CLP grows its arrays on every
// call, and a plan may hold hundreds of thousands of patterns.
std::vector<PatternColumn> columns_of(const std::vector<Cut>& cuts) {
    std::vector<PatternColumn> columns;
    columns.reserve(cuts.size());
    for (const Cut& cut : cuts) columns.push_back({cut.stock, cut.pieces});
    return columns;
}

// The proof by count vectors: each plan it finds on the way is taken, and the proof tried again
// below it, for at most `most_rounds` rounds. Whether its time ran out with a vector undecided.
bool prove_by_counts(const StagedProblem& problem, std::size_t s, const std::vector<Held>& held, std::vector<Cut>& best,
                     std::uint64_t& bound, const Deadline& share, std::set<std::vector<std::uint64_t>>& refuted,
                     std::size_t most_decided, std::size_t most_rounds) {
    const Stage& stage = problem.stages[s];
    for (std::size_t round = 0; round < most_rounds && stage_value(stage, best) != bound && !share.passed(); ++round) {
        Outcome proof = cutopt::prove_by_counts(problem, s, held, stage_value(stage, best), refuted, share, most_decided);
        if (proof.infeasible()) {
            bound = stage_value(stage, best);
            return false;
        }
        // A plan found cuts only what every plan must; it is taken only if it keeps every held
        // stage, the placed length among them.
        if (!proof.found() || !valid(problem, proof.plan, held) || !better(stage, proof.plan, best)) {
            return proof.stopped() && share.passed();
        }
        best = merged(std::move(proof.plan));
    }
    return stage_value(stage, best) != bound && share.passed();
}

// Plans better on a stage that weighs drops, each found by the search in whole numbers over the
// patterns within the gap, listed again below each; the last search that finds none is the proof.
// Bounded by work, so that a run ends alike however busy the machine, unless the deadline comes
// first: whether it did.
bool drops_within_gap(const StagedProblem& problem, const StockLp& lp, std::size_t s, const std::vector<Held>& held,
                      std::uint64_t g, std::vector<Cut>& best, std::uint64_t& bound, const Deadline& deadline) {
    const Stage& stage = problem.stages[s];
    for (int round = 0; round < most_drop_rounds && stage_value(stage, best) != bound; ++round) {
        const auto within = lp.patterns_within(stage_value(stage, best), g, most_enumerated, deadline);
        if (!within) return deadline.passed();
        Outcome search = better_plan_over(problem, *within, s, held, stage_value(stage, best), most_checked_work, &deadline);
        if (search.infeasible()) {
            bound = stage_value(stage, best);
            return false;
        }
        if (search.stopped()) return deadline.passed();
        std::vector<Cut> better_plan = merged(std::move(search.plan));
        if (!valid(problem, better_plan, held) || !better(stage, better_plan, best)) return false;
        best = std::move(better_plan);
    }
    return false;
}

// One kind, as many lengths as needed, and a first stage that costs its lengths alone.
bool packs_bins(const StagedProblem& problem) {
    if (problem.kinds.size() != 1 || problem.kinds.front().available || problem.stages.empty() || problem.items.empty()) return false;
    const Stage& first = problem.stages.front();
    return !first.maximise && !first.offcuts && first.kind_cost.front() > 0 &&
           std::ranges::all_of(first.item_cost, [](std::uint64_t c) { return c == 0; });
}

// The first stage by the bin packing solver: its value is the lengths' cost. Every piece is cut,
// so the stages after it that weigh no drops have the one value every such plan has.
StagedPlan packed(const StagedProblem& problem, const Deadline& deadline, Progress* progress) {
    const std::uint64_t cost = problem.stages.front().kind_cost.front();
    Outcome packing = pack_fewest(problem.items, problem.kinds.front().capacity, deadline, progress);
    const std::uint64_t bound = packing.bound.value_or(0);
    StagedPlan plan{std::move(packing.plan), {}};
    const bool proven = packing.proves(lengths_of(plan.cuts));
    plan.stages.push_back({lengths_of(plan.cuts) * cost, bound * cost, proven, !proven && deadline.passed()});
    for (std::size_t s = 1; s < problem.stages.size() && !problem.stages[s].offcuts; ++s) {
        const std::uint64_t value = stage_value(problem.stages[s], plan.cuts);
        plan.stages.push_back({value, value, true, false});
    }
    return plan;
}

// `solved`, when given, is a plan whose first stages are settled, with their results: those
// stages are held at its values, and the rest planned from it.
StagedPlan solve_from(const StagedProblem& problem, const Deadline& deadline, Progress* progress, const StagedPlan* solved) {
    StagedPlan plan;
    if (problem.items.empty()) {
        plan.stages.assign(problem.stages.size(), StageResult{0, 0, true});
        return plan;
    }
    std::vector<std::uint64_t> demand = demands(problem.items);
    // The exact fills of the greedy start take a share of the time at most.
    std::vector<Cut> best = solved ? solved->cuts
                                   : merged(greedy_start(problem, demand, counts_available(problem), deadline.part(0.3)));
    StockLp lp(problem);
    lp.add_columns(columns_of(best));
    std::vector<Held> held;
    for (std::size_t s = 0; solved && s < solved->stages.size(); ++s) {
        plan.stages.push_back(solved->stages[s]);
        held.emplace_back(s, stage_value(problem.stages[s], best));
        lp.hold(s, held.back().second);
    }
    const bool all_bought = std::ranges::none_of(problem.kinds, [](const KindOfStock& k) { return k.available.has_value(); });
    // The stages that weigh drops come last and matter least: the others share five sixths of the
    // work as if they were alone, and those have what is left.
    const std::size_t main_stages = static_cast<std::size_t>(std::ranges::count_if(problem.stages, [](const Stage& s) { return !s.offcuts; }));
    const Deadline main_part = main_stages < problem.stages.size() ? deadline.part(5.0 / 6.0) : deadline;
    for (std::size_t s = plan.stages.size(); s < problem.stages.size(); ++s) {
        const Stage& stage = problem.stages[s];
        // The first stages matter most (what is bought), and every later one holds them: half of
        // what is left to each stage, and all of it to the last of its kind.
        const bool last = s + 1 == problem.stages.size() || s + 1 == main_stages;
        const Deadline share = (stage.offcuts ? deadline : main_part).part(last ? 1.0 : 0.5);
        const Deadline pricing = share.part(0.5);
        if (progress) progress->at(s, stage_value(stage, best), trivial_bound(problem, stage));
        const StockLp::Bound relaxed = lp.solve(s, pricing);
        const std::uint64_t g = gcd_of_costs(stage);
        StageResult result;
        result.bound = trivial_bound(problem, stage);
        if (relaxed.valid) {
            // The bound worked out in whole numbers, so that no rounding of the duals counts.
            if (relaxed.whole) {
                result.bound = stage.maximise ? std::min(result.bound, *relaxed.whole / g * g)
                                              : std::max(result.bound, (*relaxed.whole + g - 1) / g * g);
            }
            std::vector<Cut> candidate = rounded(problem, lp, share);
            if (valid(problem, candidate, held) && better(stage, candidate, best)) best = std::move(candidate);
        }
        // A plan that leaves over a piece it could still place is improved at once, where that
        // changes none of the stages held.
        const auto place_leftovers = [&] {
            std::vector<Cut> fuller = with_leftovers_placed(problem, best, share);
            const bool kept = std::ranges::all_of(held, [&](const Held& h) { return stage_value(problem.stages[h.first], fuller) == h.second; });
            if (kept && valid(problem, fuller, held) && better(stage, fuller, best)) best = std::move(fuller);
        };
        place_leftovers();
        if (progress) progress->at(s, stage_value(stage, best), result.bound);
        // The stage's value is its best plan's, the bound never past it; it is held from now on.
        const auto finish_stage = [&] {
            place_leftovers();
            const std::uint64_t value = stage_value(stage, best);
            result.value = value;
            result.bound = stage.maximise ? std::max(result.bound, value) : std::min(result.bound, value);
            result.proven = result.value == result.bound;
            plan.stages.push_back(result);
            held.emplace_back(s, value);
            lp.hold(s, value);
        };
        // CBC first improves the plan over the patterns at hand: the closer the plan to the bound,
        // the fewer patterns a better one could use. Then, with all those patterns among the
        // columns, its search is a proof.
        const auto improve = [&](const Deadline& until) {
            lp.add_columns(columns_of(best));
            Outcome search = search_columns(problem, lp.columns(), s, held, best, until, stall_nodes);
            if (search.found() && valid(problem, search.plan, held) && better(stage, search.plan, best)) best = search.plan;
            return search;
        };
        // CBC notices its deadline only between the steps of its search, and on a model of very
        // many item types one step can outlast any limit: such jobs keep the relaxation's plan.
        const bool searchable = problem.items.size() <= most_types_in_search;
        // On jobs where all stock is bought, the proof by count vectors is the quickest way to a
        // better plan and to the proof: it goes before CBC. On racks the plans it finds first led
        // CBC to worse ones, so there it only proves at once a plan no vector is left below.
        std::set<std::vector<std::uint64_t>> refuted;
        if (stage.offcuts) {
            // The drops: gathered first by re-cutting pairs of lengths, then the search in whole
            // numbers over the patterns within the gap finds a better plan or proves there is
            // none, within its work; CBC would only stop by the clock, and with it a run would not
            // end alike twice.
            std::vector<Cut> gathered = merged(gather_drops(problem, best, s, share.part(0.2)));
            if (valid(problem, gathered, held) && better(stage, gathered, best)) best = std::move(gathered);
            const bool out_of_time = drops_within_gap(problem, lp, s, held, g, best, result.bound, share);
            finish_stage();
            plan.stages.back().limit_reached = !plan.stages.back().proven && out_of_time;
            continue;
        }
        bool out_of_time = prove_by_counts(problem, s, held, best, result.bound, share, refuted, all_bought ? SIZE_MAX : 0, rounds_before_search);
        if (searchable && stage_value(stage, best) != result.bound && !share.passed()) improve(share.part(0.2));
        out_of_time = prove_by_counts(problem, s, held, best, result.bound, share, refuted, SIZE_MAX, SIZE_MAX) || out_of_time;
        if (searchable && stage_value(stage, best) != result.bound && !share.passed() && relaxed.valid) {
            if (const auto within = lp.patterns_within(stage_value(stage, best), g, most_enumerated, share)) {
                lp.add_columns(*within);
                // CBC's word that no plan over them is better is its floating-point arithmetic:
                // a proof only once the search in whole numbers over the same patterns agrees.
                // Its bound where it stops short is not checked at all, so it is not taken.
                const Outcome search = improve(share);
                const bool complete = search.infeasible() || search.bound.has_value();
                if (complete && better_plan_over(problem, *within, s, held, stage_value(stage, best), most_checked_work, &share).infeasible()) {
                    result.bound = stage_value(stage, best);
                }
            }
        }
        finish_stage();
        // The time ran out when the stage's share did, or when the proof by count vectors left a
        // vector undecided that more time might have decided.
        plan.stages.back().limit_reached = !result.proven && (share.passed() || out_of_time);
    }
    plan.cuts = merged(std::move(best));
    // A later stage may take a plan that does better on a stage before it than that stage's own
    // search did (it holds those stages at their values or better). The values are the final
    // plan's; every bound still holds, as each was found over plans at least as good on the
    // stages before it.
    for (std::size_t s = 0; s < plan.stages.size(); ++s) {
        StageResult& result = plan.stages[s];
        result.value = stage_value(problem.stages[s], plan.cuts);
        result.proven = result.value == result.bound;
        result.limit_reached = result.limit_reached && !result.proven;
    }
    return plan;
}

}  // namespace

StagedPlan solve_staged(const StagedProblem& problem, const Deadline& deadline, Progress* progress) {
    if (!packs_bins(problem)) return solve_from(problem, deadline, progress, nullptr);
    // The drops, where they are weighed, come after it in a sixth of the work.
    const bool drops = std::ranges::any_of(problem.stages, [](const Stage& s) { return s.offcuts.has_value(); });
    const StagedPlan first = packed(problem, drops ? deadline.part(5.0 / 6.0) : deadline, progress);
    return first.stages.size() == problem.stages.size() ? first : solve_from(problem, deadline, progress, &first);
}

}  // namespace cutopt
