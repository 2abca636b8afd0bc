#include "staged.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <set>

#include "start/greedy.h"
#include "start/leftovers.h"
#include "search/count_proof.h"
#include "model/restricted_ip.h"
#include "model/stock_lp.h"
#include "model/stock_ip.h"

namespace cutopt {

namespace {

// Patterns listed for a proof by search over them, at most: beyond, CBC only looks for plans.
constexpr std::size_t most_enumerated = 20'000;

// CBC, improving a plan or proving it, stops after this many nodes with no better plan and no
// rise in its bound: past that it seldom finds either, and the methods after it wait. So a
// longer time limit ends only work that still makes progress.
constexpr int stall_nodes = 1000;

// Count vectors between the plan and the bound few enough to decide before CBC searches, and the
// better plans that proof may find before CBC has its turn: it finds one a round, where one
// search of CBC often finds several steps better at once.
constexpr std::size_t few_vectors = 20;
constexpr std::size_t few_rounds = 3;

// Forced pieces up to which the greedy start also tries, length by length, every kind to buy.
constexpr std::uint64_t most_pieces_per_cost = 2'000;

// CBC searches the patterns of jobs of at most this many item types.
constexpr std::size_t most_types_in_search = 20'000;

// The least multiple of g at or above x, and the greatest at or below it, for x >= 0.
std::uint64_t ceil_to(double x, std::uint64_t g) {
    if (x <= 0.0) return 0;
    return static_cast<std::uint64_t>(std::ceil(x / static_cast<double>(g))) * g;
}
std::uint64_t floor_to(double x, std::uint64_t g) {
    if (x <= 0.0) return 0;
    return static_cast<std::uint64_t>(std::floor(x / static_cast<double>(g))) * g;
}

__extension__ using Wide = unsigned __int128;

// For a least that costs stock lengths only: the pieces that must be cut need stock lengths whose
// capacities add up to their sizes at least, and no such set costs less than the cheapest
// capacity taken first, fractionally (the covering knapsack's relaxation). Rounded up in whole
// numbers, it bounds every plan, with no relaxation solved; it is what a job too large to price
// keeps.
std::uint64_t volume_bound(const StagedProblem& problem, const Stage& stage) {
    Wide needed = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (stage.item_cost[i] != 0) return 0;
        if (problem.forced[i]) needed += Wide{problem.items[i].size} * problem.items[i].count;
    }
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        if (problem.kinds[k].capacity > 0) kinds.push_back(k);
    }
    // Cheapest per unit of capacity first: cost a / capacity a below cost b / capacity b.
    std::ranges::sort(kinds, [&](std::size_t a, std::size_t b) {
        return Wide{stage.kind_cost[a]} * problem.kinds[b].capacity < Wide{stage.kind_cost[b]} * problem.kinds[a].capacity;
    });
    Wide cost = 0;
    for (const std::size_t k : kinds) {
        if (needed == 0) break;
        const Wide capacity = problem.kinds[k].capacity;
        const Wide whole = std::min<Wide>(needed / capacity, problem.kinds[k].available.value_or(~std::uint64_t{0}));
        cost += whole * stage.kind_cost[k];
        needed -= whole * capacity;
        if (needed == 0) break;
        if (problem.kinds[k].available && whole == *problem.kinds[k].available) continue;
        // Part of one more length: what is left of the need, at this kind's cost per capacity.
        cost += (needed * stage.kind_cost[k] + capacity - 1) / capacity;
        needed = 0;
    }
    if (needed > 0) return 0;  // the stock cannot hold them: nothing to bound
    return cost > ~std::uint64_t{0} ? 0 : static_cast<std::uint64_t>(cost);
}

// Before any relaxation: the volume bound for a least, and every piece that fits for a most.
std::uint64_t trivial_bound(const StagedProblem& problem, const Stage& stage) {
    if (!stage.maximise) return volume_bound(problem, stage);
    std::uint64_t most = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) most += stage.item_cost[i] * problem.items[i].count;
    return most;
}

bool better(const Stage& stage, const std::vector<Cut>& a, const std::vector<Cut>& b) {
    return stage.maximise ? stage_value(stage, a) > stage_value(stage, b) : stage_value(stage, a) < stage_value(stage, b);
}

// The pieces left on the kinds to buy, each kind filled in turn as full as they allow, cheapest
// per capacity first.
void fill_cheapest_first(const StagedProblem& problem, std::vector<std::uint64_t>& left,
                         const std::vector<std::size_t>& unlimited, const Deadline& deadline, std::vector<Cut>& cuts) {
    for (const std::size_t k : unlimited) fill_kind(problem.items, left, k, problem.kinds[k].capacity, deadline, cuts);
}

// One length at a time, on the kind to buy whose fullest length holds the most piece length per
// unit of the first stage's cost: a kind cheap per capacity that the pieces fill badly loses to
// one they fill well. Each length tries every kind, so this is for jobs of few pieces.
void fill_most_per_cost(const StagedProblem& problem, std::vector<std::uint64_t>& left,
                        const std::vector<std::size_t>& unlimited, const Deadline& deadline, std::vector<Cut>& cuts) {
    const Stage& first = problem.stages.front();
    while (std::ranges::any_of(left, [](std::uint64_t d) { return d > 0; }) && !deadline.passed()) {
        std::optional<Cut> best;
        std::vector<std::uint64_t> best_left;
        double best_worth = -1.0;
        for (const std::size_t k : unlimited) {
            std::vector<std::uint64_t> after = left;
            std::vector<Cut> one;
            if (fill_kind(problem.items, after, k, problem.kinds[k].capacity, deadline, one, 1) == 0) continue;
            std::uint64_t load = 0;
            for (const Piece& piece : one.front().pieces) load += piece.copies * problem.items[piece.type].size;
            const double cost = static_cast<double>(first.kind_cost[k]);
            const double worth = cost == 0.0 ? HUGE_VAL : static_cast<double>(load) / cost;
            if (worth <= best_worth) continue;
            best_worth = worth;
            best = std::move(one.front());
            best_left = std::move(after);
        }
        if (!best) return;
        cuts.push_back(std::move(*best));
        left = std::move(best_left);
    }
}

// Best fit for the pieces still wanted: counted kinds first, longest first, as far as they go,
// then the forced pieces left on the kinds to buy, cheapest per capacity first, or, on jobs of
// few pieces and several kinds to buy, a length at a time where the pieces are worth the most
// per cost, whichever plan is better on the first stage.
std::vector<Cut> greedy_start(const StagedProblem& problem, std::vector<std::uint64_t>& demand,
                              std::vector<std::uint64_t> available, const Deadline& deadline) {
    std::vector<Cut> cuts = fill_counted(problem, demand, available, deadline);
    std::vector<std::size_t> unlimited;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        if (!problem.kinds[k].available) unlimited.push_back(k);
    }
    const Stage& first = problem.stages.front();
    std::ranges::sort(unlimited, {}, [&](std::size_t k) {
        return static_cast<double>(first.kind_cost[k]) / static_cast<double>(problem.kinds[k].capacity);
    });
    std::vector<std::uint64_t> forced(demand.size(), 0);
    std::uint64_t pieces = 0;
    for (std::size_t i = 0; i < demand.size(); ++i) {
        if (problem.forced[i]) std::swap(forced[i], demand[i]);
        pieces += forced[i];
    }
    std::vector<Cut> cheapest = cuts;
    std::vector<std::uint64_t> left = forced;
    fill_cheapest_first(problem, left, unlimited, deadline, cheapest);
    if (unlimited.size() > 1 && pieces <= most_pieces_per_cost) {
        std::vector<Cut> by_worth = cuts;
        std::vector<std::uint64_t> rest = forced;
        fill_most_per_cost(problem, rest, unlimited, deadline, by_worth);
        fill_cheapest_first(problem, rest, unlimited, deadline, by_worth);
        if (rest == left && better(first, by_worth, cheapest)) cheapest = std::move(by_worth);
    }
    for (std::size_t i = 0; i < demand.size(); ++i) demand[i] += left[i];
    return cheapest;
}

std::vector<std::uint64_t> counts_available(const StagedProblem& problem) {
    std::vector<std::uint64_t> available;
    for (const KindOfStock& kind : problem.kinds) available.push_back(kind.available.value_or(0));
    return available;
}

// A plan's patterns as columns of the relaxation, to go in together: CLP grows its arrays on every
// call, and a plan may hold hundreds of thousands of patterns.
std::vector<StockLp::Column> columns_of(const std::vector<Cut>& cuts) {
    std::vector<StockLp::Column> columns;
    columns.reserve(cuts.size());
    for (const Cut& cut : cuts) columns.push_back({cut.stock, cut.pieces});
    return columns;
}

using Held = std::pair<std::size_t, std::uint64_t>;  // a stage and the value it is held at

// Every forced piece cut, no piece cut twice, no counted kind used past its count, no stock
// length over-filled, and every held stage at its value or better.
bool valid(const StagedProblem& problem, const std::vector<Cut>& cuts, const std::vector<Held>& held) {
    std::vector<std::uint64_t> placed(problem.items.size(), 0), used(problem.kinds.size(), 0);
    for (const Cut& cut : cuts) {
        std::uint64_t load = 0;
        for (const Piece& piece : cut.pieces) {
            load += piece.copies * problem.items[piece.type].size;
            placed[piece.type] += piece.copies * cut.times;
        }
        if (load > problem.kinds[cut.stock].capacity) return false;
        used[cut.stock] += cut.times;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i] > problem.items[i].count || (problem.forced[i] && placed[i] < problem.items[i].count)) return false;
    }
    for (std::size_t k = 0; k < used.size(); ++k) {
        if (problem.kinds[k].available && used[k] > *problem.kinds[k].available) return false;
    }
    return std::ranges::all_of(held, [&](const Held& h) {
        const Stage& stage = problem.stages[h.first];
        const std::uint64_t value = stage_value(stage, cuts);
        return stage.maximise ? value >= h.second : value <= h.second;
    });
}

// The whole part of every pattern's value in the relaxation, taken at once, and the greedy
// start for what is left: how large jobs get plans near their bound.
std::vector<Cut> rounded(const StagedProblem& problem, const StockLp& lp, const Deadline& deadline) {
    std::vector<std::uint64_t> demand = demands(problem.items);
    std::vector<std::uint64_t> available = counts_available(problem);
    std::vector<Cut> cuts;
    const std::vector<double> values = lp.values();
    for (std::size_t c = 0; c < values.size(); ++c) {
        const auto& column = lp.columns()[c];
        auto whole = static_cast<std::uint64_t>(std::floor(values[c] + 1e-9));
        if (problem.kinds[column.kind].available) {
            whole = std::min(whole, available[column.kind]);
            available[column.kind] -= whole;
        }
        if (whole == 0) continue;
        const std::size_t before = cuts.size();
        take_copies(column.pieces, whole, demand, cuts);
        for (std::size_t k = before; k < cuts.size(); ++k) cuts[k].stock = column.kind;
    }
    for (Cut& cut : greedy_start(problem, demand, available, deadline)) cuts.push_back(std::move(cut));
    return merged(std::move(cuts));
}

// The proof by count vectors: each plan it finds on the way is taken, and the proof tried again
// below it, for at most `most_rounds` rounds.
void prove_by_counts(const StagedProblem& problem, std::size_t s, const std::vector<Held>& held, std::vector<Cut>& best,
                     std::uint64_t& bound, const Deadline& share, std::set<std::vector<std::uint64_t>>& refuted,
                     std::size_t most_decided, std::size_t most_rounds) {
    const Stage& stage = problem.stages[s];
    const Deadline until(0.8 * share.seconds_left());
    for (std::size_t round = 0; round < most_rounds && stage_value(stage, best) != bound && !until.passed(); ++round) {
        CountProof proof = cutopt::prove_by_counts(problem, s, held, stage_value(stage, best), refuted, until, most_decided);
        if (proof.proven) {
            bound = stage_value(stage, best);
            return;
        }
        // A plan found cuts only what every plan must; it is taken only if it keeps every held
        // stage, the placed length among them.
        if (proof.cheaper.empty() || !valid(problem, proof.cheaper, held) || !better(stage, proof.cheaper, best)) return;
        best = merged(std::move(proof.cheaper));
    }
}

}  // namespace

StagedPlan solve_staged(const StagedProblem& problem, const Deadline& deadline, Progress* progress) {
    StagedPlan plan;
    if (problem.items.empty()) {
        plan.stages.assign(problem.stages.size(), StageResult{0, 0, true});
        return plan;
    }
    std::vector<std::uint64_t> demand = demands(problem.items);
    // The exact fills of the greedy start take a share of the time at most.
    std::vector<Cut> best = merged(greedy_start(problem, demand, counts_available(problem), Deadline(0.3 * deadline.seconds_left())));
    StockLp lp(problem);
    lp.add_columns(columns_of(best));
    std::vector<Held> held;
    const bool all_bought = std::ranges::none_of(problem.kinds, [](const KindOfStock& k) { return k.available.has_value(); });
    for (std::size_t s = 0; s < problem.stages.size(); ++s) {
        const Stage& stage = problem.stages[s];
        // The first stages matter most (what is bought), and every later one holds them: half of
        // what is left to each stage, and all of it to the last.
        const Deadline share(deadline.seconds_left() * (s + 1 == problem.stages.size() ? 1.0 : 0.5));
        const Deadline pricing(0.5 * share.seconds_left());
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
        // CBC first improves the plan over the patterns at hand: the closer the plan to the bound,
        // the fewer patterns a better one could use. Then, with all those patterns among the
        // columns, its search is a proof.
        const auto improve = [&](const Deadline& until) {
            lp.add_columns(columns_of(best));
            ColumnSearch search = search_columns(problem, lp.columns(), s, held, best, until, stall_nodes);
            if (!search.cuts.empty() && valid(problem, search.cuts, held) && better(stage, search.cuts, best)) {
                best = search.cuts;
            }
            return search;
        };
        // CBC notices its deadline only between the steps of its search, and on a model of very
        // many item types one step can outlast any limit: such jobs keep the relaxation's plan.
        const bool searchable = problem.items.size() <= most_types_in_search;
        // With few count vectors between the plan and the bound, their proof is the quickest way
        // to a better plan and to the proof: it goes before CBC, on jobs where all stock is bought.
        // On racks the plans it finds first led CBC to worse ones.
        std::set<std::vector<std::uint64_t>> refuted;
        prove_by_counts(problem, s, held, best, result.bound, share, refuted, all_bought ? few_vectors : 0, few_rounds);
        if (searchable && stage_value(stage, best) != result.bound && !share.passed()) improve(Deadline(0.2 * share.seconds_left()));
        prove_by_counts(problem, s, held, best, result.bound, share, refuted, SIZE_MAX, SIZE_MAX);
        if (searchable && stage_value(stage, best) != result.bound && !share.passed() && relaxed.valid) {
            if (const auto within = lp.patterns_within(stage_value(stage, best), g, most_enumerated, share)) {
                lp.add_columns(*within);
                const ColumnSearch search = improve(share);
                const double sign = stage.maximise ? -1.0 : 1.0;
                const double searched = sign * search.bound;
                const double margin = 1e-6 * (1.0 + std::abs(searched));
                if (search.complete) {
                    result.bound = stage_value(stage, best);
                } else {
                    result.bound = stage.maximise ? std::min(result.bound, floor_to(searched + margin, g))
                                                  : std::max(result.bound, ceil_to(searched - margin, g));
                }
            }
        }
        place_leftovers();
        const std::uint64_t value = stage_value(stage, best);
        result.value = value;
        result.bound = stage.maximise ? std::max(result.bound, value) : std::min(result.bound, value);
        result.proven = result.value == result.bound;
        result.limit_reached = !result.proven && share.passed();
        plan.stages.push_back(result);
        held.emplace_back(s, value);
        lp.hold(s, value);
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

}  // namespace cutopt
