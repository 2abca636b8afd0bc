// Bounds and refutations worked out in whole numbers: exact where floating point is not, and
// never above what a plan needs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "brute_force.h"
#include "solve/model/master_lp.h"
#include "solve/bounds/prices.h"
#include "solve/bounds/refutation.h"
#include "solve/model/stock_lp.h"

namespace {

TEST(SafeProof, RefutesExactlyBeyondWhatDoublesHold) {
    // 2^53 + 1 pieces worth one unit each against 2^53 lengths holding one each: one piece too
    // many, a shortfall doubles round away.
    const std::uint64_t many = (std::uint64_t{1} << 53) + 1;
    EXPECT_TRUE(cutopt::refutes({1}, 1, {many}, many - 1));
    EXPECT_FALSE(cutopt::refutes({1}, 1, {many}, many));
    EXPECT_FALSE(cutopt::refutes({cutopt::price_unit}, cutopt::price_unit, {many}, many));
}

TEST(SafeProof, RefutesOverSeveralKindsAndReadsAWindowOfLoads) {
    // Demands worth 10: kinds holding 3 x 2 + 1 x 4 = 10 do not refute, one unit less does.
    const cutopt::Worth promise = cutopt::promised({2, 3}, {2, 2});
    EXPECT_EQ(promise, 10);
    const std::vector<cutopt::KindWorth> enough{{3, 2}, {1, 4}}, short_by_one{{3, 2}, {1, 3}};
    EXPECT_FALSE(cutopt::refutes(promise, enough));
    EXPECT_TRUE(cutopt::refutes(promise, short_by_one));
    // The richest of loads 2 to 4 skips unreached loads, and an empty length is worth 0.
    constexpr std::int64_t unreached = INT64_MIN;
    const std::vector<std::int64_t> by_load{0, 9, unreached, 5, -2};
    EXPECT_EQ(cutopt::richest_within(by_load, 2, 4), 5);
    EXPECT_EQ(cutopt::richest_within(by_load, 4, 4), 0);
    EXPECT_EQ(cutopt::richest_within(by_load, 0, 4), 9);
}

TEST(SafeProof, PricesAreTheDualsInWholeUnits) {
    const double duals[] = {1.5, 0.25, -3.0, 1.0 / 3.0, -100.0};
    const cutopt::Prices prices = cutopt::prices_of(duals, 5);
    EXPECT_EQ(prices, (cutopt::Prices{cutopt::price_unit, cutopt::price_unit / 4, -3 * cutopt::price_unit, 5592405,
                                      -64 * cutopt::price_unit}));
}

std::vector<cutopt::ItemType> item_types(const std::vector<std::uint64_t>& sizes) {
    std::map<std::uint64_t, std::uint64_t> counts;
    for (const auto size : sizes) ++counts[size];
    std::vector<cutopt::ItemType> items;
    for (const auto& [size, count] : counts) items.push_back({size, count});
    return items;
}

// The whole-number bound meets the relaxation rounded up, and never passes the optimum; on
// triplets that fill every length exactly the relaxation is a whole number, where rounding
// errors would tip a floating-point bound either way.
TEST(SafeProof, WholeBoundMeetsTheRelaxationAndNeverPassesTheOptimum) {
    std::mt19937 random(23);
    int met = 0;
    for (int run = 0; run < 200; ++run) {
        const std::uint64_t capacity = std::uniform_int_distribution<std::uint64_t>(50, 150)(random);
        std::vector<std::uint64_t> sizes;
        if (run % 2 == 0) {
            for (int b = std::uniform_int_distribution<int>(1, 4)(random); b > 0; --b) {
                const std::uint64_t a = std::uniform_int_distribution<std::uint64_t>(1, capacity - 2)(random);
                const std::uint64_t c = std::uniform_int_distribution<std::uint64_t>(1, capacity - a - 1)(random);
                sizes.insert(sizes.end(), {a, c, capacity - a - c});
            }
        } else {
            for (int i = std::uniform_int_distribution<int>(1, 12)(random); i > 0; --i) {
                sizes.push_back(std::uniform_int_distribution<std::uint64_t>(1, capacity)(random));
            }
        }
        const auto items = item_types(sizes);
        cutopt::MasterLp master(items, capacity);
        for (std::size_t i = 0; i < items.size(); ++i) master.add_pattern({{i, 1}});
        const auto solution = master.solve(cutopt::demands(items), cutopt::Deadline(60.0), 0.0);
        const std::uint64_t whole = master.whole_bound(cutopt::demands(items));
        EXPECT_LE(whole, cutopt_test::fewest_bins(sizes, capacity)) << "run " << run;
        if (run % 2 == 0) {
            EXPECT_EQ(whole, sizes.size() / 3) << "run " << run;
        }
        met += whole == static_cast<std::uint64_t>(std::ceil(solution.value - 1e-6)) ? 1 : 0;
    }
    EXPECT_EQ(met, 200);
}

// Pieces of `types` random lengths from `shortest` to `longest`, 1 to `most_copies` of each.
std::vector<std::uint64_t> random_runs(std::mt19937& random, int types, std::uint64_t shortest, std::uint64_t longest,
                                       std::size_t most_copies) {
    std::vector<std::uint64_t> sizes;
    for (; types > 0; --types) {
        const std::uint64_t size = std::uniform_int_distribution<std::uint64_t>(shortest, longest)(random);
        sizes.insert(sizes.end(), std::uniform_int_distribution<std::size_t>(1, most_copies)(random), size);
    }
    return sizes;
}

// The relaxation of fewest lengths solved to its end from one piece a pattern: its value rounded up.
std::uint64_t relaxed_lengths(cutopt::MasterLp& master, const std::vector<cutopt::ItemType>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) master.add_pattern({{i, 1}});
    const double value = master.solve(cutopt::demands(items), cutopt::Deadline(60.0), -1.0).value;
    return static_cast<std::uint64_t>(std::ceil(value - 1e-6));
}

// The columns that cut a piece down to a shorter item change how fast the relaxation is solved,
// never its optimum: with and without them, the same bound on whole lengths (column generation
// stops once the value rounds up as the bound does) on jobs of many lengths and counts.
TEST(SafeProof, CuttingPiecesDownLeavesTheRelaxationAsItWas) {
    std::mt19937 random(31);
    for (int run = 0; run < 100; ++run) {
        const std::uint64_t capacity = std::uniform_int_distribution<std::uint64_t>(50, 1000)(random);
        const int types = std::uniform_int_distribution<int>(1, 40)(random);
        const auto items = item_types(random_runs(random, types, 1, capacity, 4));
        std::uint64_t bounds[2] = {0, 0};
        for (const bool cut_down : {true, false}) {
            cutopt::MasterLp master(items, capacity, cut_down);
            bounds[cut_down ? 0 : 1] = relaxed_lengths(master, items);
            EXPECT_EQ(master.whole_bound(cutopt::demands(items)), bounds[cut_down ? 0 : 1]) << "run " << run;
        }
        EXPECT_EQ(bounds[0], bounds[1]) << "run " << run;
    }
}

// On long stock pricing searches before it fills a table: the same job measured a thousand times
// finer (each table a hundred times the cells past which the search goes first) keeps its
// relaxation's bound on whole lengths.
TEST(SafeProof, PricingLongStockBySearchLeavesTheRelaxationAsItWas) {
    std::mt19937 random(37);
    for (int run = 0; run < 12; ++run) {
        const std::uint64_t capacity = std::uniform_int_distribution<std::uint64_t>(500, 1000)(random);
        const int types = std::uniform_int_distribution<int>(10, 20)(random);
        const std::vector<std::uint64_t> sizes = random_runs(random, types, capacity / 10, capacity / 2, 3);
        std::uint64_t bounds[2] = {0, 0};
        for (const std::uint64_t scale : {1, 1000}) {
            std::vector<std::uint64_t> scaled = sizes;
            for (std::uint64_t& size : scaled) size *= scale;
            const auto items = item_types(scaled);
            cutopt::MasterLp master(items, capacity * scale);
            bounds[scale == 1 ? 0 : 1] = relaxed_lengths(master, items);
        }
        EXPECT_EQ(bounds[0], bounds[1]) << "run " << run;
    }
}

// Every assignment of the pieces to a stock length or none (where `optional`): the least price
// of the lengths cut, or the most piece length placed.
std::uint64_t best_by_assignment(const std::vector<std::uint64_t>& pieces, const cutopt::StagedProblem& problem,
                                 bool optional) {
    std::vector<std::size_t> bin_kind;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        bin_kind.insert(bin_kind.end(), problem.kinds[k].available.value_or(pieces.size()), k);
    }
    const cutopt::Stage& stage = problem.stages.front();
    std::vector<std::size_t> to(pieces.size(), 0);
    std::uint64_t best = stage.maximise ? 0 : UINT64_MAX;
    const std::size_t choices = bin_kind.size() + (optional ? 1 : 0);
    for (;;) {
        std::vector<std::uint64_t> load(bin_kind.size(), 0);
        bool ok = true;
        std::uint64_t value = 0;
        for (std::size_t p = 0; p < pieces.size() && ok; ++p) {
            if (to[p] == bin_kind.size()) continue;  // left over
            load[to[p]] += pieces[p];
            ok = load[to[p]] <= problem.kinds[bin_kind[to[p]]].capacity;
            value += stage.item_cost[p];
        }
        for (std::size_t b = 0; b < load.size() && ok; ++b) value += load[b] > 0 ? stage.kind_cost[bin_kind[b]] : 0;
        if (ok) best = stage.maximise ? std::max(best, value) : std::min(best, value);
        std::size_t p = 0;
        while (p < pieces.size() && ++to[p] == choices) to[p++] = 0;
        if (p == pieces.size()) return best;
    }
}

// The relaxation's bound on a stage, worked out in whole numbers from the duals, never passes
// the best plan: on the least price of lengths bought, and on the most length placed in a rack.
TEST(SafeProof, WholeLagrangianBoundNeverPassesTheBestPlan) {
    std::mt19937 random(29);
    const auto draw = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    int close = 0;
    for (int run = 0; run < 200; ++run) {
        const bool rack = run % 2 == 1;
        cutopt::StagedProblem problem;
        std::vector<std::uint64_t> pieces, kind_cost;
        for (std::size_t k = draw(1, 3); k > 0; --k) {
            problem.kinds.push_back({draw(8000, 20000), rack ? std::optional<std::uint64_t>(draw(1, 2)) : std::nullopt});
            kind_cost.push_back(rack ? 0 : draw(1, 9) * 1000);
        }
        for (std::size_t i = draw(1, 5); i > 0; --i) {
            pieces.push_back(draw(2000, problem.kinds.front().capacity));
            problem.items.push_back({pieces.back(), 1});
            problem.forced.push_back(!rack);
        }
        const std::vector<std::uint64_t> item_cost = rack ? pieces : std::vector<std::uint64_t>(pieces.size(), 0);
        problem.stages.push_back({kind_cost, item_cost, rack});
        const std::uint64_t best = best_by_assignment(pieces, problem, rack);
        cutopt::StockLp lp(problem);
        for (std::size_t i = 0; i < pieces.size(); ++i) lp.add_column(0, {{i, 1}});  // a start, as plans give it
        const cutopt::StockLp::Bound bound = lp.solve(0, cutopt::Deadline(60.0));
        ASSERT_TRUE(bound.valid) << "run " << run;
        ASSERT_TRUE(bound.whole.has_value()) << "run " << run;
        if (rack) {
            EXPECT_GE(*bound.whole, best) << "run " << run;
            close += *bound.whole == static_cast<std::uint64_t>(std::floor(bound.value + 1e-6)) ? 1 : 0;
        } else {
            EXPECT_LE(*bound.whole, best) << "run " << run;
            close += *bound.whole == static_cast<std::uint64_t>(std::ceil(bound.value - 1e-6)) ? 1 : 0;
        }
    }
    // Rounding the duals to whole units costs the bound a unit at most now and then.
    EXPECT_GE(close, 190);
}

}  // namespace
