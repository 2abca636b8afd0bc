#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "fewest_bins.h"
#include "planner.h"

namespace {

using cutopt::Job;
using cutopt::Plan;
using cutopt::StockKind;

std::vector<std::uint64_t> all_pieces(const Job& job) {
    std::vector<std::uint64_t> pieces;
    for (const auto& group : job.pieces) pieces.insert(pieces.end(), group.count, group.length);
    std::sort(pieces.begin(), pieces.end(), std::greater<>());
    return pieces;
}

// Every piece once on a stock length or listed as unplaced; no stock length over-filled with
// the kerf counted; no remnant used twice.
void expect_valid(const Job& job, const Plan& plan) {
    std::vector<std::uint64_t> seen = plan.unplaced;
    std::vector<std::uint64_t> remnants_used;
    for (const auto& stock : plan.stocks) {
        std::uint64_t used = 0;
        for (const auto piece : stock.pieces) used += piece + job.kerf;
        EXPECT_LE(used, stock.length);
        EXPECT_EQ(plan.drop_of(stock), stock.length - used);
        seen.insert(seen.end(), stock.pieces.begin(), stock.pieces.end());
        if (stock.kind == StockKind::remnant) remnants_used.push_back(stock.length);
        if (stock.kind == StockKind::standard) {
            EXPECT_EQ(stock.length, job.standard_length);
        }
        if (stock.kind == StockKind::bought) {
            EXPECT_EQ(stock.length, job.buy.value_or(0));
        }
    }
    std::sort(seen.begin(), seen.end(), std::greater<>());
    EXPECT_EQ(seen, all_pieces(job));
    std::sort(remnants_used.begin(), remnants_used.end(), std::greater<>());
    std::vector<std::uint64_t> available = job.remnant_lengths;
    EXPECT_TRUE(std::includes(available.begin(), available.end(), remnants_used.begin(), remnants_used.end(), std::greater<>()));
}

TEST(CutoptPlan, StandardLengthPlansAreValidAndOptimal) {
    std::mt19937 random(5);
    for (int run = 0; run < 150; ++run) {
        Job job;
        job.standard_length = std::uniform_int_distribution<std::uint64_t>(8, 20)(random) * 1000;
        job.kerf = std::uniform_int_distribution<std::uint64_t>(0, 2)(random) * 250;
        std::vector<std::uint64_t> sizes;
        for (int i = std::uniform_int_distribution<int>(0, 10)(random); i > 0; --i) {
            const std::uint64_t length = std::uniform_int_distribution<std::uint64_t>(1, 12)(random) * 1000;
            job.pieces.push_back({length, 1});
            if (length + job.kerf <= job.standard_length) sizes.push_back(length + job.kerf);
        }
        std::sort(job.pieces.begin(), job.pieces.end(), [](auto& a, auto& b) { return a.length > b.length; });
        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        ASSERT_EQ(plan.objectives.size(), 1U);
        EXPECT_TRUE(plan.objectives[0].proven);
        EXPECT_EQ(plan.stocks.size(), cutopt_test::fewest_bins(sizes, job.standard_length)) << "run " << run;
    }
}

struct Best {
    std::uint64_t bought = UINT64_MAX, placed = 0, remnant_cut = 0;
};

// Every assignment of the pieces to a remnant, a bought length or none, judged in the order of
// the objectives: fewest bought, most placed, least remnant length cut.
Best exhaustive(const Job& job) {
    const auto pieces = all_pieces(job);
    const std::size_t bins = job.remnant_lengths.size() + (job.buy ? pieces.size() : 0);
    std::vector<std::size_t> to(pieces.size(), 0);  // bins means "not placed"
    Best best;
    bool any = false;
    for (;;) {
        std::vector<std::uint64_t> fill(bins, 0);
        bool ok = true;
        Best here{0, 0, 0};
        for (std::size_t p = 0; p < pieces.size() && ok; ++p) {
            const std::uint64_t size = pieces[p] + job.kerf;
            if (to[p] == bins) {
                ok = !(job.buy && size <= *job.buy);  // what fits a bought length must be placed
                continue;
            }
            fill[to[p]] += size;
            const std::uint64_t capacity = to[p] < job.remnant_lengths.size() ? job.remnant_lengths[to[p]] : *job.buy;
            ok = fill[to[p]] <= capacity;
            here.placed += pieces[p];
        }
        if (ok) {
            for (std::size_t b = 0; b < bins; ++b) {
                if (fill[b] == 0) continue;
                if (b < job.remnant_lengths.size()) here.remnant_cut += job.remnant_lengths[b];
                else ++here.bought;
            }
            const auto key = [](const Best& x) { return std::tuple(x.bought, UINT64_MAX - x.placed, x.remnant_cut); };
            if (!any || key(here) < key(best)) best = here;
            any = true;
        }
        std::size_t p = 0;
        while (p < pieces.size() && ++to[p] > bins) to[p++] = 0;
        if (p == pieces.size()) break;
    }
    return best;
}

TEST(CutoptPlan, RemnantPlansAreValidAndOptimal) {
    std::mt19937 random(9);
    for (int run = 0; run < 120; ++run) {
        Job job;
        job.remnants = true;
        job.kerf = std::uniform_int_distribution<std::uint64_t>(0, 1)(random) * 500;
        for (int r = std::uniform_int_distribution<int>(0, 3)(random); r > 0; --r) {
            job.remnant_lengths.push_back(std::uniform_int_distribution<std::uint64_t>(3, 20)(random) * 1000);
        }
        std::sort(job.remnant_lengths.begin(), job.remnant_lengths.end(), std::greater<>());
        if (run % 3 == 0) job.buy = std::uniform_int_distribution<std::uint64_t>(6, 15)(random) * 1000;
        for (int i = std::uniform_int_distribution<int>(0, run % 3 == 0 ? 4 : 6)(random); i > 0; --i) {
            job.pieces.push_back({std::uniform_int_distribution<std::uint64_t>(1, 16)(random) * 1000, 1});
        }
        std::sort(job.pieces.begin(), job.pieces.end(), [](auto& a, auto& b) { return a.length > b.length; });
        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        const Best best = exhaustive(job);
        std::size_t o = 0;
        if (job.buy) {
            EXPECT_EQ(plan.objectives[o++].value, best.bought) << "run " << run;
        }
        EXPECT_EQ(plan.objectives[o++].value, best.placed) << "run " << run;
        EXPECT_EQ(plan.objectives[o].value, best.remnant_cut) << "run " << run;
        EXPECT_TRUE(plan.proven()) << "run " << run;
    }
}

}  // namespace
