// The volume bound against the least whole cover found by trying every count of every kind: it
// is the least whole cover where its search ends, and never above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "brute_force.h"
#include "solve/bounds/volume_bound.h"

namespace {

TEST(VolumeBound, IsTheLeastWholeCover) {
    std::mt19937 random(71);
    const auto draw = [&](std::uint64_t low, std::uint64_t high) { return std::uniform_int_distribution<std::uint64_t>(low, high)(random); };
    for (int run = 0; run < 500; ++run) {
        cutopt::StagedProblem problem;
        cutopt::Stage stage;
        for (auto k = draw(1, 3); k > 0; --k) {
            const bool counted = draw(0, 2) == 0;
            problem.kinds.push_back({draw(5, 40), counted ? std::optional<std::uint64_t>(draw(0, 3)) : std::nullopt});
            stage.kind_cost.push_back(counted && draw(0, 1) == 0 ? 0 : draw(1, 50));
        }
        std::uint64_t needed = 0;
        for (auto i = draw(1, 6); i > 0; --i) {
            problem.items.push_back({draw(1, 30), draw(1, 4)});
            problem.forced.push_back(true);
            stage.item_cost.push_back(0);
            needed += problem.items.back().size * problem.items.back().count;
        }
        stage.maximise = false;
        const auto cover = cutopt_test::least_cover(problem, stage, needed);
        EXPECT_EQ(cutopt::volume_bound(problem, stage), cover.value_or(0)) << "run " << run;
    }
}

}  // namespace

// A rack of dozens of free offcuts, beside lengths to buy: the covering takes the whole rack, and
// its bound is the least whole cover of the rest by the bought lengths alone, however many
// offcuts there are to choose among.
TEST(VolumeBound, TakesTheWholeRackAndCoversTheRestInWholeLengths) {
    std::mt19937 random(72);
    const auto draw = [&](std::uint64_t low, std::uint64_t high) { return std::uniform_int_distribution<std::uint64_t>(low, high)(random); };
    for (int run = 0; run < 200; ++run) {
        cutopt::StagedProblem problem, bought_only;
        cutopt::Stage stage, bought_stage;
        std::uint64_t rack = 0;
        for (auto k = draw(30, 40); k > 0; --k) {
            problem.kinds.push_back({draw(5, 40), std::optional<std::uint64_t>(1)});
            stage.kind_cost.push_back(0);
            rack += problem.kinds.back().capacity;
        }
        for (auto k = draw(1, 2); k > 0; --k) {
            problem.kinds.push_back({draw(50, 120), std::nullopt});
            stage.kind_cost.push_back(draw(10, 90) * 1000);
            bought_only.kinds.push_back(problem.kinds.back());
            bought_stage.kind_cost.push_back(stage.kind_cost.back());
        }
        const std::uint64_t needed = rack + draw(0, 600);
        problem.items = {{needed, 1}};
        problem.forced = {true};
        stage.item_cost = {0};
        stage.maximise = bought_stage.maximise = false;
        const auto cover = cutopt_test::least_cover(bought_only, bought_stage, needed - rack);
        EXPECT_EQ(cutopt::volume_bound(problem, stage), cover.value_or(0)) << "run " << run;
    }
}
