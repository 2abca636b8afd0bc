#include "bin_packing.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

#include "search/arc_branching.h"
#include "bounds/martello_toth.h"
#include "search/fill_lengths.h"
#include "search/master_dives.h"
#include "start/greedy.h"
#include "model/master_lp.h"
#include "model/best_over_patterns.h"
#include "pricing/tight_patterns.h"
#include "search/dive_tightly.h"

namespace cutopt {

namespace {

// The best plan so far and the bound, as the methods below improve them.
struct Packing {
    std::vector<Cut> cuts;
    std::uint64_t lower_bound = 0;

    std::uint64_t lengths() const { return lengths_of(cuts); }
};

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

// Asks `decide` whether the bound's lengths suffice: takes its plan when it finds one, raises the
// bound by one while it proves there is none, and stops when it cannot tell.
template <typename Decide>
void close_at_bound(Packing& best, const Deadline& deadline, Decide decide) {
    while (best.lengths() > best.lower_bound && best.lower_bound <= most_searched_lengths && !deadline.passed()) {
        Outcome decided = decide(best.lower_bound);
        if (decided.found()) {
            best.cuts = std::move(decided.plan);
            return;
        }
        if (decided.stopped()) return;
        ++best.lower_bound;
    }
}

// A plan with exactly as many stock lengths as the bound can only use patterns that waste at most
// the slack. The search over them either finds such a plan or proves there is none, and then the
// bound goes up by one and it tries again.
void close_with_tight_patterns(const std::vector<ItemType>& items, std::uint64_t capacity, Packing& best,
                               const Deadline& deadline) {
    const std::uint64_t total = total_size(items);
    close_at_bound(best, deadline, [&](std::uint64_t lengths) {
        const auto patterns = patterns_within_waste(items, capacity, lengths * capacity - total, most_tight_patterns, &deadline);
        if (!patterns || patterns->size() * lengths > most_listed_patterns) return Outcome{};
        // Half the time left at most: where the search cannot settle it, the dives may still find the plan.
        return fill_lengths(items, capacity, lengths, *patterns, deadline.part(0.5));
    });
}

// Where the patterns at the bound are too many to list, dives on the relaxation over all of them
// find the plan at the bound, and its refutation raises the bound. What they leave open, branch
// and price on the arcs of the patterns decides.
void close_without_list(const std::vector<ItemType>& items, std::uint64_t capacity, const MasterLp& master,
                        Packing& best, const Deadline& deadline) {
    if (static_cast<double>(items.size()) * static_cast<double>(capacity) <= most_tight_work) {
        close_at_bound(best, deadline, [&](std::uint64_t lengths) {
            return dive_tightly(items, capacity, lengths, master.pattern_list(), deadline.part(tight_share));
        });
    }
    close_at_bound(best, deadline, [&](std::uint64_t lengths) {
        return branch_on_arcs(items, {{capacity, lengths}}, [&] { return master.pattern_list(); }, deadline.part(arc_share));
    });
}

Packing pack_positive(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline, Progress* progress) {
    // The dives at random go on while a quarter of the work is left, for the last search.
    const Deadline dives = deadline.part(0.75);
    Packing best;
    const auto report = [&] {
        if (progress) progress->at(0, best.lengths(), best.lower_bound);
    };
    // The exact fills of the greedy plan take a share of the time at most, then it fills longest
    // first, which is fast on any job.
    best.cuts = greedy_plan(items, demands(items), capacity, deadline.part(greedy_share));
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
    master.drop_cut_downs();
    dive(master, items, capacity, best.cuts, best.lower_bound, deadline, nullptr);
    report();
    std::mt19937 random(1);  // fixed: the same job always gets the same plan, time permitting
    // A few dives first: they often find a plan at the bound sooner than listing the patterns.
    for (int tries = 0; tries < early_dives && best.lengths() > best.lower_bound; ++tries) {
        dive(master, items, capacity, best.cuts, best.lower_bound, deadline, &random);
    }
    close_with_tight_patterns(items, capacity, best, deadline);
    report();
    close_without_list(items, capacity, master, best, deadline);
    report();
    while (best.lengths() > best.lower_bound && !dives.passed()) {
        dive(master, items, capacity, best.cuts, best.lower_bound, dives, &random);
    }
    if (best.lengths() > best.lower_bound && !deadline.passed()) {
        Outcome plan = best_over_patterns(master.columns(), demand, best.lengths(), deadline);
        if (plan.found()) best.cuts = merged(std::move(plan.plan));
    }
    return best;
}

}  // namespace

Outcome pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, double time_limit_s, Progress* progress) {
    // CBC notices its time limit only between steps of its search: a margin keeps the whole run
    // within the limit.
    return pack_fewest(items, capacity, Deadline(0.9 * (std::isnan(time_limit_s) ? 0.0 : std::clamp(time_limit_s, 0.0, 1e9))), progress);
}

Outcome pack_fewest(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline, Progress* progress) {
    // Working in units of the lengths' common divisor keeps the knapsack table small.
    std::uint64_t unit = capacity;
    for (const ItemType& item : items) {
        if (item.count > 0 && item.size > 0) unit = std::gcd(unit, item.size);
    }
    // The solver sees the items longest first, however the caller lists them, so that a job gets
    // the same plan in the same time from any listing. Items already so, in their unit and none
    // empty, are packed as they stand: a copy of a million item types is memory the plan needs.
    const bool as_given = unit == 1 && std::ranges::all_of(items, [](const ItemType& i) { return i.count > 0 && i.size > 0; }) &&
                          std::ranges::is_sorted(items, std::greater<>(), &ItemType::size);
    std::vector<ItemType> scaled;
    std::vector<std::size_t> original;
    if (!as_given) {
        original.resize(items.size());
        std::iota(original.begin(), original.end(), std::size_t{0});
        std::erase_if(original, [&](std::size_t i) { return items[i].count == 0 || items[i].size == 0; });
        std::ranges::stable_sort(original, std::greater<>(), [&](std::size_t i) { return items[i].size; });
        for (const std::size_t i : original) scaled.push_back({items[i].size / unit, items[i].count});
    }
    Packing result = pack_positive(as_given ? items : scaled, capacity / unit, deadline, progress);
    for (Cut& cut : result.cuts) {
        for (Piece& piece : cut.pieces) piece.type = as_given ? piece.type : original[piece.type];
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
    Outcome packed = Outcome::found_plan(std::move(result.cuts));
    packed.bound = result.lower_bound;
    return packed;
}

}  // namespace cutopt
