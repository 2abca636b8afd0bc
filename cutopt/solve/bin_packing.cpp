#include "bin_packing.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "search/arc_branching.h"
#include "bounds/martello_toth.h"
#include "search/completion_search.h"
#include "start/greedy.h"
#include "model/master_lp.h"
#include "model/restricted_ip.h"
#include "pricing/tight_patterns.h"
#include "search/tight_search.h"

namespace cutopt {

namespace {

constexpr double greedy_share = 0.3;

// The search for a plan at the bound holds every pattern of little enough waste, and a list of
// the usable ones for every stock length of the plan it is building: these keep both in bounds.
constexpr std::size_t most_tight_patterns = 300'000;
constexpr std::uint64_t most_searched_lengths = 1'000;
constexpr std::uint64_t most_listed_patterns = 10'000'000;

// Dives tried before the patterns at the bound are listed: on small jobs with room to spare they
// find the plan at the bound in milliseconds, while listing the patterns can take a tenth of a second.
constexpr int early_dives = 8;

// The dives on the relaxation over the patterns at the bound solve an exact knapsack in whole
// numbers, over item types by capacity, at every step: past this much work they are left out.
constexpr double most_tight_work = 2e7;
constexpr double tight_share = 0.1;
constexpr double arc_share = 0.8;

// Best fit decreasing places pieces one by one; above this many it is left to the fill by
// multiplicity.
constexpr std::uint64_t most_pieces_one_by_one = 200'000;

std::uint64_t lp_bound(double optimum) { return static_cast<std::uint64_t>(std::ceil(optimum - 1e-6)); }

bool all_zero(const std::vector<std::uint64_t>& demand) {
    return std::all_of(demand.begin(), demand.end(), [](std::uint64_t d) { return d == 0; });
}

std::vector<ItemType> with_counts(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand) {
    std::vector<ItemType> left = items;
    for (std::size_t i = 0; i < items.size(); ++i) left[i].count = demand[i];
    return left;
}

std::uint64_t piece_count(const std::vector<std::uint64_t>& demand) {
    return std::accumulate(demand.begin(), demand.end(), std::uint64_t{0});
}

// The better of best fit decreasing, which works piece by piece and so only on jobs of moderate
// size, and the fill by multiplicity, which plans any number of pieces.
std::vector<Cut> greedy_plan(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand,
                             std::uint64_t capacity, const Deadline& deadline) {
    std::vector<std::uint64_t> left = demand;
    std::vector<Cut> best = fill_by_multiplicity(items, left, capacity, deadline);
    if (piece_count(demand) <= most_pieces_one_by_one) {
        std::vector<Cut> fitted = best_fit_decreasing(with_counts(items, demand), capacity);
        if (lengths_of(fitted) < lengths_of(best)) best = std::move(fitted);
    }
    return best;
}

// The pattern to fix next: the one of largest value on the first dive, and on later dives one
// drawn at random among those of at least half the largest value, so that dives differ.
std::size_t choose(const std::vector<double>& values, std::mt19937* random) {
    const auto largest = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    if (random == nullptr) return largest;
    std::vector<std::size_t> near;
    for (std::size_t p = 0; p < values.size(); ++p) {
        if (values[p] >= 0.5 * values[largest]) near.push_back(p);
    }
    return near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(*random)];
}

// Diving: solve the relaxation, take the whole part of every pattern's value into the plan at
// once (or one copy of a chosen pattern when none is whole), and solve again for what is left;
// the greedy completion of every partial plan is tried too.
void dive(MasterLp& master, const std::vector<ItemType>& items, std::uint64_t capacity, Packing& best,
          const Deadline& deadline, std::mt19937* random) {
    std::vector<std::uint64_t> demand = demands(items);
    std::vector<Cut> fixed;
    while (!all_zero(demand) && !deadline.passed() && best.lengths() > best.lower_bound) {
        const std::uint64_t fixed_lengths = lengths_of(fixed);
        // The plan must end below the best one: fewer than best - fixed more stock lengths.
        const double goal = static_cast<double>(best.lengths()) - 1.0 - static_cast<double>(fixed_lengths);
        const auto solution = master.solve(demand, deadline, goal);
        if (solution.value < 0.0 || fixed_lengths + lp_bound(solution.bound) >= best.lengths()) return;
        const std::vector<double> values = master.values();
        const std::size_t before = fixed.size();
        for (std::size_t p = 0; p < values.size(); ++p) {
            const auto whole = static_cast<std::uint64_t>(std::floor(values[p] + 1e-9));
            if (whole > 0) take_copies(master.patterns()[p], whole, demand, fixed);
        }
        if (fixed.size() == before) {
            take_copies(master.patterns()[choose(values, random)], 1, demand, fixed);
            if (fixed.size() == before) return;
        }
        std::vector<Cut> completed = fixed;
        for (Cut& cut : greedy_plan(items, demand, capacity, deadline)) completed.push_back(std::move(cut));
        if (lengths_of(completed) < best.lengths()) best.cuts = merged(std::move(completed));
    }
}

std::vector<Cut> as_cuts(const std::vector<Pattern>& bins) {
    std::vector<Cut> cuts;
    for (const Pattern& bin : bins) cuts.push_back({0, sparse(bin), 1});
    return merged(std::move(cuts));
}

// A plan with exactly as many stock lengths as the bound can only use patterns that waste at most
// the slack. The search over them either finds such a plan or proves there is none, and then the
// bound goes up by one and it tries again.
void close_with_tight_patterns(const std::vector<ItemType>& items, std::uint64_t capacity, Packing& best,
                               const Deadline& deadline) {
    const std::uint64_t total = total_size(items);
    while (best.lengths() > best.lower_bound && best.lower_bound <= most_searched_lengths && !deadline.passed()) {
        const auto patterns = patterns_within_waste(items, capacity, best.lower_bound * capacity - total, most_tight_patterns, &deadline);
        if (!patterns || patterns->size() * best.lower_bound > most_listed_patterns) return;
        // Half the time left at most: where the search cannot settle it, the dives may still find the plan.
        const Deadline share(0.5 * deadline.seconds_left());
        Completion plan = fill_lengths(items, capacity, best.lower_bound, *patterns, share);
        if (!plan.bins.empty()) {
            best.cuts = as_cuts(plan.bins);
            return;
        }
        if (!plan.complete) return;
        ++best.lower_bound;
    }
}

// Asks `decide` whether the bound's lengths suffice: takes its plan when it finds one, raises the
// bound by one while it proves there is none, and stops when it cannot tell.
template <typename Decide>
void close_at_bound(Packing& best, const Deadline& deadline, Decide decide) {
    while (best.lengths() > best.lower_bound && best.lower_bound <= most_searched_lengths && !deadline.passed()) {
        ArcDecision plan = decide(best.lower_bound);
        if (!plan.cuts.empty()) {
            best.cuts = std::move(plan.cuts);
            return;
        }
        if (!plan.complete) return;
        ++best.lower_bound;
    }
}

// Where the patterns at the bound are too many to list, dives on the relaxation over all of them
// find the plan at the bound, and its refutation raises the bound. What they leave open, branch
// and price on the arcs of the patterns decides.
void close_without_list(const std::vector<ItemType>& items, std::uint64_t capacity, const MasterLp& master,
                        Packing& best, const Deadline& deadline) {
    if (static_cast<double>(items.size()) * static_cast<double>(capacity) <= most_tight_work) {
        close_at_bound(best, deadline, [&](std::uint64_t lengths) {
            Completion plan = dive_tightly(items, capacity, lengths, master.patterns(), Deadline(tight_share * deadline.seconds_left()));
            return ArcDecision{as_cuts(plan.bins), plan.complete};
        });
    }
    close_at_bound(best, deadline, [&](std::uint64_t lengths) {
        return branch_on_arcs(items, {{capacity, lengths}}, master.patterns(), Deadline(arc_share * deadline.seconds_left()));
    });
}

Packing pack_positive(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline,
                      double time_limit_s, Progress* progress) {
    Packing best;
    const auto report = [&] {
        if (progress) progress->at(0, best.lengths(), best.lower_bound);
    };
    // The exact fills of the greedy plan take a share of the time at most, then it fills longest
    // first, which is fast on any job.
    best.cuts = greedy_plan(items, demands(items), capacity, Deadline(greedy_share * deadline.seconds_left()));
    best.lower_bound = combinatorial_bound(items, capacity);
    report();
    if (best.lengths() <= best.lower_bound || !MasterLp::priceable(items.size(), capacity)) return best;

    MasterLp master(items, capacity);
    for (const Cut& cut : best.cuts) master.add_pattern(cut.pieces);
    const std::vector<std::uint64_t> demand = demands(items);
    // The relaxation is solved first, until its bound on whole lengths is settled: that bound, and a
    // good start for the dives.
    const auto root = master.solve(demand, deadline, 0.0);
    // The relaxation's bound, made safe from rounding: worked out again in whole numbers.
    if (root.value >= 0.0) best.lower_bound = std::max(best.lower_bound, master.whole_bound(demand, deadline));
    dive(master, items, capacity, best, deadline, nullptr);
    report();
    std::mt19937 random(1);  // fixed: the same job always gets the same plan, time permitting
    // A few dives first: they often find a plan at the bound sooner than listing the patterns.
    for (int tries = 0; tries < early_dives && best.lengths() > best.lower_bound; ++tries) {
        dive(master, items, capacity, best, deadline, &random);
    }
    close_with_tight_patterns(items, capacity, best, deadline);
    report();
    close_without_list(items, capacity, master, best, deadline);
    report();
    while (best.lengths() > best.lower_bound && !deadline.passed() && deadline.seconds_left() > 0.25 * time_limit_s) {
        dive(master, items, capacity, best, deadline, &random);
    }
    if (best.lengths() > best.lower_bound && !deadline.passed()) {
        auto plan = best_over_patterns(master.patterns(), demand, best.lengths(), deadline);
        if (!plan.cuts.empty()) best.cuts = merged(std::move(plan.cuts));
    }
    return best;
}

}  // namespace

Packing pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s, Progress* progress) {
    time_limit_s = std::isnan(time_limit_s) ? 0.0 : std::clamp(time_limit_s, 0.0, 1e9);
    // CBC notices its time limit only between steps of its search: a margin keeps the whole run
    // within the limit.
    const Deadline deadline(0.9 * time_limit_s);
    // Working in units of the lengths' common divisor keeps the knapsack table small.
    std::uint64_t unit = capacity;
    for (const ItemType& item : items) {
        if (item.count > 0 && item.size > 0) unit = std::gcd(unit, item.size);
    }
    std::vector<ItemType> scaled;
    std::vector<std::size_t> original;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].count == 0 || items[i].size == 0) continue;
        scaled.push_back({items[i].size / unit, items[i].count});
        original.push_back(i);
    }
    const Packing packed = pack_positive(scaled, capacity / unit, deadline, time_limit_s, progress);

    Packing result;
    result.lower_bound = packed.lower_bound;
    for (Cut cut : packed.cuts) {
        for (Piece& piece : cut.pieces) piece.type = original[piece.type];
        result.cuts.push_back(std::move(cut));
    }
    // Pieces of no length ride along on one stock length, which exists if anything is cut.
    Cut carrier{0, {}, 1};
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].size == 0 && items[i].count > 0) carrier.pieces.push_back({i, items[i].count});
    }
    if (!carrier.pieces.empty()) {
        if (!result.cuts.empty()) {
            const Cut& first = result.cuts.front();
            carrier.pieces.insert(carrier.pieces.end(), first.pieces.begin(), first.pieces.end());
            if (--result.cuts.front().times == 0) result.cuts.erase(result.cuts.begin());
        }
        result.cuts.push_back(std::move(carrier));
        result.cuts = merged(std::move(result.cuts));
    }
    if (result.lower_bound == 0 && !result.cuts.empty()) result.lower_bound = 1;
    result.proven = result.lengths() == result.lower_bound;
    result.limit_reached = !result.proven && deadline.passed();
    return result;
}

}  // namespace cutopt
