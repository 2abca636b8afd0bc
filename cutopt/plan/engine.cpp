#include "engine.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <tuple>

#include "../solve/problem/deadline.h"
#include "offcuts.h"
#include "piece_names.h"
#include "../job/material_job.h"
#include "../solve/staged.h"

namespace cutopt {

namespace {

// The job as the solver sees it: the pieces a stock kind can hold, as items of their length
// plus the kerf, and the pieces that ride along or fit nowhere.
struct Items {
    std::vector<ItemType> items;
    std::vector<std::size_t> group;  // the job's piece group of each item
    std::vector<bool> forced;        // some kind to buy holds it, so it must be cut
    std::uint64_t riders = 0;        // pieces of no length with no kerf, carried by any cut
    std::vector<PieceRun> unplaced;
};

Items items_of(const Job& job) {
    Items out;
    for (std::size_t g = 0; g < job.pieces.size(); ++g) {
        const PieceGroup& group = job.pieces[g];
        const std::uint64_t size = group.length + job.kerf;
        if (size == 0) {
            out.riders += group.count;
            continue;
        }
        const auto fits = [&](const StockKind& kind) { return can_hold(kind, job, size); };
        if (std::ranges::none_of(job.stock, fits)) {
            out.unplaced.push_back({group.length, group.count});
            continue;
        }
        out.items.push_back({size, group.count});
        out.group.push_back(g);
        out.forced.push_back(std::ranges::any_of(job.stock, [&](const StockKind& kind) { return !kind.available && fits(kind); }));
    }
    return out;
}

std::size_t unlimited_kinds(const Job& job) {
    return static_cast<std::size_t>(std::ranges::count_if(job.stock, [](const StockKind& kind) { return !kind.available; }));
}

std::string lengths_name(const StockKind& kind) {
    return kind.source == Source::standard ? "standard lengths" : "bought lengths";
}

// The objectives in order, as stages over the items.
std::vector<std::pair<Objective, Stage>> stages_of(const Job& job, const Items& items) {
    std::vector<std::pair<Objective, Stage>> stages;
    const std::size_t kinds = job.stock.size(), n = items.items.size();
    if (unlimited_kinds(job) > 0) {
        const bool count_lengths = buys_by_count(job);
        Stage stage{std::vector<std::uint64_t>(kinds, 0), std::vector<std::uint64_t>(n, 0), false};
        std::string name = "stock price";
        for (std::size_t k = 0; k < kinds; ++k) {
            if (job.stock[k].available) continue;
            stage.kind_cost[k] = count_lengths ? 1 : job.stock[k].price;
            if (count_lengths) name = lengths_name(job.stock[k]);
        }
        stages.push_back({{name, !count_lengths, false}, stage});
    }
    if (job.remnants) {
        Stage placed{std::vector<std::uint64_t>(kinds, 0), std::vector<std::uint64_t>(n, 0), true};
        for (std::size_t i = 0; i < n; ++i) placed.item_cost[i] = job.pieces[items.group[i]].length;
        stages.push_back({{"placed length", true, true}, placed});
        Stage cut{std::vector<std::uint64_t>(kinds, 0), std::vector<std::uint64_t>(n, 0), false};
        for (std::size_t k = 0; k < kinds; ++k) cut.kind_cost[k] = job.stock[k].source == Source::remnant ? job.stock[k].length : 0;
        stages.push_back({{"remnant length cut", true, false}, cut});
    }
    if (job.keep) {
        // Last, the drops: the most length kept as offcuts, then the fewest offcuts that keep it.
        OffcutWeight weight{*job.keep, job.kerf, 0, 0, {}, {}};
        for (const StockKind& kind : job.stock) weight.rooms.push_back(room_of(kind, job));
        for (const ItemType& item : items.items) weight.sizes.push_back(item.size);
        Stage length{std::vector<std::uint64_t>(kinds, 0), std::vector<std::uint64_t>(n, 0), true, weight};
        length.offcuts->per_unit = 1;
        stages.push_back({{"kept offcut length", true, true}, length});
        Stage count{std::vector<std::uint64_t>(kinds, 0), std::vector<std::uint64_t>(n, 0), false, weight};
        count.offcuts->per_offcut = 1;
        stages.push_back({{"kept offcuts", false, false}, count});
    }
    return stages;
}

// The items and the stages are moved into the problem the solver works on, and back whatever
// happens: the plan is read against them, a search that ran out of memory is tried again on them,
// and a copy of a million item types, or of a stage's cost for each, is memory the plan needs.
StagedPlan solve(const Job& job, Items& items, std::vector<std::pair<Objective, Stage>>& stages, const Deadline& deadline,
                 Progress* progress) {
    StagedProblem problem{std::move(items.items), items.forced, {}, {}};
    struct GiveBack {
        Items& items;
        std::vector<std::pair<Objective, Stage>>& stages;
        StagedProblem& problem;
        ~GiveBack() {
            items.items = std::move(problem.items);
            for (std::size_t s = 0; s < problem.stages.size(); ++s) stages[s].second = std::move(problem.stages[s]);
        }
    } give_back{items, stages, problem};
    for (const StockKind& kind : job.stock) problem.kinds.push_back({room_of(kind, job), kind.available});
    problem.stages.reserve(stages.size());
    for (auto& stage : stages) problem.stages.push_back(std::move(stage.second));
    return solve_staged(problem, deadline, progress);
}

// Pieces of no length ride along on one stock length that is cut anyway; with none, they are
// left over: no stock length is cut for them alone.
void carry_riders(const Items& items, std::vector<Cut>& cuts, std::vector<PieceRun>& unplaced) {
    if (items.riders == 0) return;
    if (cuts.empty()) {
        unplaced.push_back({0, items.riders});
        return;
    }
    if (cuts.front().times > 1) {
        --cuts.front().times;
        cuts.insert(cuts.begin(), Cut{cuts.front().stock, cuts.front().pieces, 1});
    }
    cuts.front().pieces.push_back({items.items.size(), items.riders});
}

std::vector<StockCut> stock_cuts(const Job& job, const Items& items, const std::vector<Cut>& cuts) {
    std::vector<StockCut> out;
    out.reserve(cuts.size());
    for (const Cut& cut : cuts) {
        StockCut stock{cut.stock, cut.times, {}};
        std::vector<Piece> pieces = cut.pieces;
        std::ranges::sort(pieces, {}, &Piece::type);  // item order is longest first; riders last
        for (const Piece& piece : pieces) {
            const std::uint64_t length = piece.type < items.items.size() ? job.pieces[items.group[piece.type]].length : 0;
            stock.pieces.push_back({length, piece.copies});
        }
        out.push_back(std::move(stock));
    }
    return out;
}

void in_reading_order(const Job& job, std::vector<StockCut>& out) {
    // The plan reads best by stock kind, the longest stock lengths and the fullest patterns first.
    const auto order = [&](const StockCut& c) {
        const StockKind& kind = job.stock[c.kind];
        return std::tuple(static_cast<int>(kind.source), ~kind.length, c.kind);
    };
    std::ranges::stable_sort(out, [&](const StockCut& a, const StockCut& b) {
        if (order(a) != order(b)) return order(a) < order(b);
        return std::ranges::lexicographical_compare(a.pieces, b.pieces, [](const PieceRun& x, const PieceRun& y) {
            return std::tie(x.length, x.count) > std::tie(y.length, y.count);
        });
    });
}

// Pieces the plan leaves over: those that fit nowhere and those a counted kind could hold but
// the plan did not place.
std::vector<PieceRun> left_over(const Job& job, const Items& items, const std::vector<Cut>& cuts) {
    std::vector<PieceRun> unplaced = items.unplaced;
    std::vector<std::uint64_t> placed(items.items.size(), 0);
    for (const Cut& cut : cuts) {
        for (const Piece& piece : cut.pieces) {
            if (piece.type < placed.size()) placed[piece.type] += piece.copies * cut.times;
        }
    }
    for (std::size_t i = 0; i < items.items.size(); ++i) {
        if (placed[i] < items.items[i].count) unplaced.push_back({job.pieces[items.group[i]].length, items.items[i].count - placed[i]});
    }
    return unplaced;
}

Plan plan_one_material(const Job& job, const Deadline& last_step, Progress* progress) {
    // The offcuts are gathered last, in what the solver leaves of the work.
    const Deadline deadline = job.keep ? last_step.part(0.75 / 0.9) : last_step;
    Items items = items_of(job);
    auto stages = stages_of(job, items);
    if (progress) {
        std::vector<Progress::Objective> names;
        for (const auto& stage : stages) names.push_back({stage.first.name, stage.first.is_length});
        progress->objectives(std::move(names));
    }
    StagedPlan solved;
    try {
        solved = solve(job, items, stages, deadline, progress);
    } catch (const std::bad_alloc&) {
        // The search ran out of memory: the greedy plans alone, which need far less, with
        // their bounds.
        solved = solve(job, items, stages, Deadline(0.0), nullptr);
    }
    Plan plan;
    plan.unplaced = left_over(job, items, solved.cuts);
    carry_riders(items, solved.cuts, plan.unplaced);
    std::ranges::sort(plan.unplaced, std::greater<>(), &PieceRun::length);
    for (std::size_t s = 0; s < stages.size(); ++s) {
        Objective objective = stages[s].first;
        objective.value = solved.stages[s].value;
        objective.bound = solved.stages[s].bound;
        objective.proven = solved.stages[s].proven;
        objective.limit_reached = solved.stages[s].limit_reached;
        plan.objectives.push_back(std::move(objective));
    }
    plan.cuts = stock_cuts(job, items, solved.cuts);
    solved.cuts = {};  // a plan may hold a million patterns: not twice
    if (job.keep) {
        // The offcuts are gathered in what is left of the time after the solver's share; each of
        // their bounds is the tighter of the solver's and the one worked out on the plan.
        gather_offcuts(job, plan, last_step);
        const std::vector<Objective> gathered = offcut_objectives(job, plan);
        for (std::size_t o = 0; o < gathered.size(); ++o) {
            Objective& objective = plan.objectives[plan.objectives.size() - gathered.size() + o];
            objective.value = gathered[o].value;
            objective.bound = objective.maximised ? std::min(objective.bound, gathered[o].bound) : std::max(objective.bound, gathered[o].bound);
            objective.proven = objective.value == objective.bound;
            objective.limit_reached = objective.limit_reached && !objective.proven;
        }
    }
    in_reading_order(job, plan.cuts);
    name_pieces(job, plan);
    return plan;
}

// Each material is planned as a job of its own, one after the other, each in an even share of
// the work still left: what one does not need goes to the rest. The plans are then one plan, each
// cut and piece back under the whole job's stock kinds and names.
Plan plan_by_material(const Job& job, const Deadline& deadline, Progress* progress) {
    Plan plan;
    for (std::size_t m = 0; m < job.materials.size(); ++m) {
        const MaterialJob part = material_job(job, m);
        Plan one = plan_one_material(part.job, deadline.part(1.0 / static_cast<double>(job.materials.size() - m)), progress);
        for (StockCut& cut : one.cuts) {
            cut.kind = part.kinds[cut.kind];
            for (PieceRun& run : cut.pieces) run.name = part.names[run.name];
            plan.cuts.push_back(std::move(cut));
        }
        for (PieceRun& run : one.unplaced) {
            run.name = part.names[run.name];
            plan.unplaced.push_back(run);
        }
        for (Objective& objective : one.objectives) {
            objective.material = m;
            plan.objectives.push_back(std::move(objective));
        }
    }
    return plan;
}

}  // namespace

Deadline planning_deadline(double time_limit_s, double spent) {
    const double limit = std::isnan(time_limit_s) ? 0.0 : std::clamp(time_limit_s, 0.0, 1e9);
    return Deadline(0.9 * (limit - spent), Deadline::work_per_second * 0.9 * limit);
}

Plan make_plan(const Job& job, double time_limit_s, Progress* progress) {
    return make_plan(job, planning_deadline(time_limit_s), progress);
}

Plan make_plan(const Job& job, const Deadline& deadline, Progress* progress) {
    return job.materials.empty() ? plan_one_material(job, deadline, progress) : plan_by_material(job, deadline, progress);
}

}  // namespace cutopt
