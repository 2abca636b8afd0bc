// Branch and price on arcs against exhaustive search: it must never claim that no plan exists
// when one does, and every plan it gives must be valid. Jobs whose optimum lies above the
// rounded-up relaxation are made here from three of our own, scaled up and shifted at random,
// with the optimum checked by exhaustive search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "brute_force.h"
#include "small_jobs.h"
#include "solve/search/arc_branching.h"

namespace {

using cutopt::Outcome;
using cutopt::Deadline;
using cutopt::ItemType;
using cutopt_test::TestJob;

// The decision on `lengths` stock lengths of the job's capacity; a plan found must be valid.
Outcome decide(const TestJob& job, std::uint64_t lengths) {
    const Outcome decision = cutopt::branch_on_arcs(job.items, {{job.capacity, lengths}}, {}, Deadline(60.0));
    if (decision.found()) cutopt_test::expect_cuts_within(job.items, {job.capacity}, {lengths}, decision.plan);
    return decision;
}

// Lengths cut up at random leave no slack at all: every plan at the bound fills them exactly.
TEST(BranchOnArcs, FindsThePlanOfLengthsCutUpAtRandom) {
    std::mt19937 random(5);
    for (int run = 0; run < 40; ++run) {
        const TestJob job = cutopt_test::cut_up_at_random(random);
        const Outcome decision = decide(job, job.lengths);
        EXPECT_TRUE(decision.found()) << "run " << run;
    }
}

// Each seed scaled by k, then one or two of its pieces and the capacity moved by one unit at
// most: many such jobs keep their optimum a length above the relaxation, and the search must
// prove that the relaxation's length is not enough. It starts from no pattern of the seed.
TEST(BranchOnArcs, ProvesJobsAboveTheRelaxationItHasNotSeen) {
    const auto& seeds = cutopt_test::own_jobs_above_relaxation;
    std::mt19937 random(8);
    std::uniform_int_distribution<int> shift(-1, 1);
    int proven = 0, above = 0, tried = 0;
    for (; tried < 3000 && above < 30; ++tried) {
        const cutopt_test::AboveRelaxation& seed = seeds[static_cast<std::size_t>(tried) % seeds.size()];
        const std::uint64_t k = std::uniform_int_distribution<std::uint64_t>(1, 30)(random);
        std::vector<std::uint64_t> sizes;
        for (const auto size : seed.sizes) sizes.push_back(size * k);
        for (int moved = 0; moved < 2; ++moved) {
            sizes[std::uniform_int_distribution<std::size_t>(0, sizes.size() - 1)(random)] += static_cast<std::uint64_t>(shift(random));
        }
        const TestJob job = cutopt_test::job_of(seed.capacity * k + static_cast<std::uint64_t>(shift(random)), sizes);
        const std::uint64_t fewest = cutopt_test::fewest_bins(job.sizes, job.capacity);
        if (fewest <= cutopt_test::rounded_relaxation(job.items, job.capacity)) continue;
        ++above;
        const Outcome below = decide(job, fewest - 1);
        EXPECT_TRUE(below.infeasible()) << "job " << tried;
        proven += below.infeasible() ? 1 : 0;
        EXPECT_TRUE(decide(job, fewest).found()) << "job " << tried;
    }
    std::printf("%d of %d jobs above the relaxation proven (%d made)\n", proven, above, tried);
    EXPECT_EQ(above, 30);
}

// Out of time or out of work, the search stops undecided; given both, it decides the same job.
TEST(BranchOnArcs, StopsAtItsDeadlineOrWhenItsWorkIsSpent) {
    const std::vector<ItemType> items{{6, 3}, {4, 3}};
    const double unlimited = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds, work;
        bool decided;
    };
    for (const Case& limits : {Case{0.0, unlimited, false}, Case{60.0, 0.0, false}, Case{60.0, unlimited, true}}) {
        const Outcome decision = cutopt::branch_on_arcs(items, {{10, 3}}, {}, Deadline(limits.seconds), limits.work);
        EXPECT_EQ(!decision.stopped(), limits.decided) << limits.seconds << " s, work " << limits.work;
        EXPECT_EQ(decision.found(), limits.decided) << limits.seconds << " s, work " << limits.work;
    }
}

}  // namespace
