// The search in whole numbers that checks CBC's word that no plan over the patterns within the gap
// is better: a plan found where one exists, none proven only where none does, and no verdict once
// its work runs out.
#include <gtest/gtest.h>

#include <vector>

#include "solve/search/better_plan.h"

namespace {

using Status = cutopt::Outcome::Status;

// A rack of one length of 10 and one of 6; pieces of 6 and 4, neither forced. Placed length is
// maximised, then the remnant length cut minimised.
cutopt::StagedProblem rack() {
    cutopt::StagedProblem problem;
    problem.items = {{6, 1}, {4, 1}};
    problem.forced = {false, false};
    problem.kinds = {{10, 1}, {6, 1}};
    problem.stages = {{{0, 0}, {6, 4}, true}, {{10, 6}, {0, 0}, false}};
    return problem;
}

TEST(BetterPlan, FindsAPlanOnlyWhereOneIsBetter) {
    const std::vector<cutopt::PatternColumn> patterns{{0, {{0, 1}, {1, 1}}}, {1, {{0, 1}}}, {0, {{1, 1}}}, {0, {{0, 1}}}};
    struct Case {
        std::size_t stage;
        std::vector<cutopt::Held> held;
        std::uint64_t value;
        Status expected;
    };
    const std::vector<Case> cases{
        {0, {}, 6, Status::found},         // 6 + 4 from the 10
        {0, {}, 10, Status::infeasible},          // every piece placed
        {1, {{0, 10}}, 16, Status::found},  // the 6 and the 4 from the 10 alone
        {1, {{0, 10}}, 10, Status::infeasible},
        {1, {{0, 6}}, 7, Status::found},    // the 6 from the 6 alone
        {1, {}, 1, Status::found},         // nothing cut at all
        {1, {}, 0, Status::infeasible},
    };
    const cutopt::StagedProblem problem = rack();
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& test = cases[c];
        EXPECT_EQ(cutopt::better_plan_over(problem, patterns, test.stage, test.held, test.value, 1'000'000).status, test.expected) << "case " << c;
    }
}

// Pieces that must all be cut, of one size, from lengths of 10 to buy, over patterns of two of
// them and of one: the least price is found, a better one refuted, and past its work the search
// gives no verdict.
TEST(BetterPlan, CutsEveryForcedPieceWithinItsWork) {
    struct Case {
        std::uint64_t size, count, price;
        std::vector<cutopt::PatternColumn> patterns;
        std::uint64_t value, work;
        Status expected;
    };
    const std::vector<cutopt::PatternColumn> two_or_one{{0, {{0, 2}}}, {0, {{0, 1}}}};
    const std::vector<Case> cases{
        {5, 3, 7, two_or_one, 14, 1'000'000, Status::infeasible},        // two lengths at 7 are the least
        {5, 3, 7, two_or_one, 15, 1'000'000, Status::found},
        {5, 3, 7, {{0, {{0, 1}}}}, 21, 1'000'000, Status::infeasible},   // one piece a length: three lengths
        {3, 9, 1, two_or_one, 5, 1'000'000, Status::infeasible},         // two a length at most: five lengths
        {3, 9, 1, two_or_one, 5, 3, Status::stopped},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& test = cases[c];
        cutopt::StagedProblem problem;
        problem.items = {{test.size, test.count}};
        problem.forced = {true};
        problem.kinds = {{10, std::nullopt}};
        problem.stages = {{{test.price}, {0}, false}};
        EXPECT_EQ(cutopt::better_plan_over(problem, test.patterns, 0, {}, test.value, test.work).status, test.expected) << "case " << c;
    }
}

}  // namespace
