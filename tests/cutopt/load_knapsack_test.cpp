// The one knapsack over loads, in every way the solver fills it, against every choice of copies on
// small jobs: the same worth at every load, and a pattern read back that has it.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "solve/pricing/arcs.h"
#include "solve/pricing/load_knapsack.h"

namespace {

using cutopt::Loads;

struct Way {
    const char* name;
    Loads loads;
    bool arcs;
    bool whole;  // worths in whole numbers, as proofs take them
};

class LoadKnapsackWays : public testing::TestWithParam<Way> {};

// Every count vector within the limits, with its load and worth (arcs on the pattern's path).
void each_pattern(const std::vector<std::uint64_t>& weights, const std::vector<std::uint64_t>& limit,
                  const std::function<void(const std::vector<std::uint64_t>&)>& visit) {
    std::vector<std::uint64_t> counts(weights.size(), 0);
    for (;;) {
        visit(counts);
        std::size_t i = 0;
        while (i < counts.size() && counts[i] == limit[i]) counts[i++] = 0;
        if (i == counts.size()) return;
        ++counts[i];
    }
}

TEST_P(LoadKnapsackWays, AgreesWithEveryChoiceOfCopies) {
    const Way way = GetParam();
    std::mt19937 random(21);
    const auto between = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int run = 0; run < 300; ++run) {
        const auto rooms = static_cast<std::uint64_t>(between(0, 40));
        std::vector<std::uint64_t> weights, limit;
        std::vector<std::int64_t> worths;
        std::vector<std::vector<std::int64_t>> arcs;
        for (auto i = between(1, 4); i > 0; --i) {
            weights.push_back(static_cast<std::uint64_t>(between(1, 15)));
            worths.push_back(between(-5, 30));
            limit.push_back(static_cast<std::uint64_t>(between(0, 4)));
            arcs.emplace_back();
            if (way.arcs && between(0, 1) == 1) {
                for (std::uint64_t load = 0; load <= rooms; ++load) arcs.back().push_back(between(-6, 6));
            }
        }
        const std::vector<std::size_t> order = cutopt::path_order(weights);

        std::vector<std::int64_t> expected(rooms + 1, cutopt::unreached_worth<std::int64_t>());
        each_pattern(weights, limit, [&](const std::vector<std::uint64_t>& counts) {
            std::vector<cutopt::Piece> pieces;
            std::int64_t worth = 0;
            for (std::size_t i = 0; i < counts.size(); ++i) {
                if (counts[i] > 0) pieces.push_back({i, counts[i]});
                if (way.loads == Loads::within && worths[i] <= 0 && counts[i] > 0) return;
                worth += worths[i] * static_cast<std::int64_t>(counts[i]);
            }
            std::uint64_t load = 0;
            for (const auto& piece : pieces) load += weights[piece.type] * piece.copies;
            if (load > rooms) return;
            for (const cutopt::Arc& arc : cutopt::arcs_of(pieces, weights, order)) {
                if (!arcs[arc.type].empty()) worth += arcs[arc.type][arc.load];
            }
            for (std::uint64_t at = load; at <= (way.loads == Loads::within ? rooms : load); ++at) {
                expected[at] = std::max(expected[at], worth);
            }
        });

        const auto check = [&]<typename W>(const std::vector<W>& w, const std::vector<std::vector<W>>& a) {
            cutopt::LoadKnapsack<W> knapsack;
            knapsack.fill({.weights = weights, .worths = w, .limit = limit, .rooms = rooms, .loads = way.loads,
                           .order = way.arcs ? &order : nullptr, .arc_worth = way.arcs ? &a : nullptr});
            for (std::uint64_t load = 0; load <= rooms; ++load) {
                if (expected[load] == cutopt::unreached_worth<std::int64_t>()) {
                    EXPECT_FALSE(knapsack.reached(load)) << "run " << run << " load " << load;
                    continue;
                }
                ASSERT_TRUE(knapsack.reached(load)) << "run " << run << " load " << load;
                EXPECT_EQ(static_cast<std::int64_t>(knapsack.best(load)), expected[load]) << "run " << run << " load " << load;
                const auto pieces = knapsack.pattern(load);
                std::uint64_t used = 0;
                std::int64_t worth = 0;
                for (const auto& piece : pieces) {
                    ASSERT_LE(piece.copies, limit[piece.type]);
                    used += weights[piece.type] * piece.copies;
                    worth += worths[piece.type] * static_cast<std::int64_t>(piece.copies);
                }
                for (const cutopt::Arc& arc : cutopt::arcs_of(pieces, weights, order)) {
                    if (way.arcs && !arcs[arc.type].empty()) worth += arcs[arc.type][arc.load];
                }
                if (way.loads == Loads::exact) {
                    EXPECT_EQ(used, load) << "run " << run;
                } else {
                    EXPECT_LE(used, load) << "run " << run;
                }
                EXPECT_EQ(worth, expected[load]) << "run " << run << " load " << load;
            }
        };
        if (way.whole) {
            check(worths, arcs);
        } else {
            const std::vector<double> w(worths.begin(), worths.end());
            std::vector<std::vector<double>> a;
            for (const auto& row : arcs) a.emplace_back(row.begin(), row.end());
            check(w, a);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LoadKnapsackWays,
                         testing::Values(Way{"pricing_within", Loads::within, false, false},
                                         Way{"pricing_exact", Loads::exact, false, false},
                                         Way{"pricing_arcs", Loads::exact, true, false},
                                         Way{"proof_exact", Loads::exact, false, true},
                                         Way{"proof_arcs", Loads::exact, true, true}),
                         [](const testing::TestParamInfo<Way>& way) { return way.param.name; });

// Past its work budget the table lets items repeat without limit: never below the bounded table,
// never above the richest pattern without limits.
TEST(LoadKnapsack, PastItsBudgetItemsRepeatAndTheTableOnlyGrows) {
    const std::vector<std::uint64_t> weights{3, 5}, limit{1, 2}, unlimited{100, 100};
    const std::vector<std::int64_t> worths{4, 7};
    const auto bounded = cutopt::worth_by_load<std::int64_t>(weights, worths, limit, 12);
    const auto repeated = cutopt::worth_by_load<std::int64_t>(weights, worths, limit, 12, 0.0);
    const auto without_limits = cutopt::worth_by_load<std::int64_t>(weights, worths, unlimited, 12);
    EXPECT_EQ(repeated, without_limits);
    for (std::size_t load = 0; load <= 12; ++load) EXPECT_GE(repeated[load], bounded[load]) << load;
    EXPECT_EQ(bounded[9], cutopt::unreached_worth<std::int64_t>());  // 3 + 3 + 3 only without limits
    EXPECT_EQ(repeated[9], 12);
}

}  // namespace
