// The proof by count vectors against exhaustive search: it proves the least price of lengths
// bought on small jobs, and never proves a price that a plan beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "brute_force.h"
#include "solve/search/count_proof.h"

namespace {

using cutopt::StagedProblem;

TEST(ProveByCounts, ProvesTheLeastPriceAndNoLess) {
    std::mt19937 random(23);
    const auto draw = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    int out_of_time = 0;
    for (int run = 0; run < 150; ++run) {
        StagedProblem problem;
        std::vector<std::uint64_t> pieces, capacities, prices;
        const std::size_t kinds = draw(1, 3);
        for (std::size_t k = 0; k < kinds; ++k) {
            capacities.push_back(draw(8, 20) * 1000);
            prices.push_back(draw(1, 9) * 1000);
            problem.kinds.push_back({capacities.back(), std::nullopt});
        }
        const std::uint64_t longest = *std::ranges::max_element(capacities) / 1000;
        for (std::size_t i = draw(1, 4); i > 0; --i) {
            pieces.push_back(draw(2, longest) * 1000);
            problem.items.push_back({pieces.back(), 1});
            problem.forced.push_back(true);
        }
        cutopt::Stage stage{prices, std::vector<std::uint64_t>(pieces.size(), 0), false};
        problem.stages.push_back(stage);
        const std::uint64_t optimum = cutopt_test::least_price(pieces, capacities, prices);

        std::set<std::vector<std::uint64_t>> refuted;
        const cutopt::Outcome at = cutopt::prove_by_counts(problem, 0, {}, optimum, refuted, cutopt::Deadline(60.0));
        EXPECT_TRUE(at.infeasible()) << "run " << run;
        // With no time at all, a proof that has vectors to decide says the time ran out.
        std::set<std::vector<std::uint64_t>> none;
        const cutopt::Outcome rushed = cutopt::prove_by_counts(problem, 0, {}, optimum, none, cutopt::Deadline(0.0));
        EXPECT_EQ(rushed.stopped(), !rushed.infeasible()) << "run " << run;
        out_of_time += rushed.stopped() ? 1 : 0;
        // The vectors refuted below the optimum are known now; the proof above it must still find
        // the plan at the optimum.
        const cutopt::Outcome above =
            cutopt::prove_by_counts(problem, 0, {}, optimum + 1000, refuted, cutopt::Deadline(60.0));
        EXPECT_FALSE(above.infeasible()) << "run " << run;
        if (above.found()) {
            EXPECT_LE(cutopt::stage_value(stage, above.plan), optimum) << "run " << run;
        }
    }
    EXPECT_GT(out_of_time, 0);
}

}  // namespace
