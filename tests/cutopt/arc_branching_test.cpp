// Branch and price on arcs against exhaustive search: it must never claim that no plan exists
// when one does, and every plan it gives must be valid. Jobs whose optimum lies above the
// rounded-up relaxation are made here from three of our own, scaled up and shifted at random,
// with the optimum checked by exhaustive search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "fewest_bins.h"
#include "small_jobs.h"
#include "solve/arc_branching.h"
#include "solve/master_lp.h"

namespace {

using cutopt::Completion;
using cutopt::Deadline;
using cutopt::ItemType;
using cutopt_test::TestJob;

TestJob job_of(std::uint64_t capacity, const std::vector<std::uint64_t>& sizes) {
    TestJob job;
    job.capacity = capacity;
    job.sizes = sizes;
    std::map<std::uint64_t, std::uint64_t> counts;
    for (const auto size : sizes) {
        ++counts[size];
        job.total += size;
    }
    for (const auto& [size, count] : counts) job.items.push_back({size, count});
    return job;
}

std::uint64_t rounded_relaxation(const TestJob& job) {
    cutopt::MasterLp master(job.items, job.capacity);
    for (std::size_t i = 0; i < job.items.size(); ++i) master.add_pattern({{i, 1}});
    const auto solution = master.solve(cutopt::demands(job.items), Deadline(60.0), 0.0);
    return static_cast<std::uint64_t>(std::ceil(solution.value - 1e-6));
}

TEST(BranchOnArcs, AgreesWithExhaustiveSearch) {
    std::mt19937 random(21);
    int refuted = 0, found = 0;
    for (int run = 0; run < 400; ++run) {
        const TestJob job = cutopt_test::random_job(random);
        const std::uint64_t fewest = cutopt_test::fewest_bins(job.sizes, job.capacity);
        for (std::uint64_t lengths = fewest - 1; lengths <= fewest; ++lengths) {
            if (lengths * job.capacity < job.total) continue;
            const Completion completion = cutopt::branch_on_arcs(job.items, job.capacity, lengths, {}, Deadline(60.0));
            ASSERT_TRUE(completion.complete) << "run " << run;
            if (lengths < fewest) {
                EXPECT_TRUE(completion.bins.empty()) << "run " << run;
                ++refuted;
            } else {
                ASSERT_FALSE(completion.bins.empty()) << "run " << run;
                cutopt_test::expect_plan_within(job, completion.bins, lengths);
                ++found;
            }
        }
    }
    EXPECT_GT(refuted, 0);
    EXPECT_GT(found, 0);
}

// Lengths cut up at random leave no slack at all: every plan at the bound fills them exactly.
TEST(BranchOnArcs, FindsThePlanOfLengthsCutUpAtRandom) {
    std::mt19937 random(5);
    for (int run = 0; run < 40; ++run) {
        const TestJob job = cutopt_test::cut_up_at_random(random);
        const Completion completion = cutopt::branch_on_arcs(job.items, job.capacity, job.lengths, {}, Deadline(60.0));
        ASSERT_TRUE(completion.complete) << "run " << run;
        ASSERT_FALSE(completion.bins.empty()) << "run " << run;
        cutopt_test::expect_plan_within(job, completion.bins, job.lengths);
    }
}

// Each seed scaled by k, then one or two of its pieces and the capacity moved by one unit at
// most: many such jobs keep their optimum a length above the relaxation, and the search must
// prove that the relaxation's length is not enough. It starts from no pattern of the seed.
TEST(BranchOnArcs, ProvesJobsAboveTheRelaxationItHasNotSeen) {
    const std::vector<TestJob> seeds{job_of(41, {22, 21, 20, 20, 16, 15, 15, 15, 13, 13, 13, 10, 9}),
                                     job_of(31, {7, 7, 10, 10, 10, 11, 11, 12, 12, 13, 15, 15, 15, 17, 17}),
                                     job_of(32, {7, 8, 9, 10, 11, 11, 12, 13, 13, 14, 16, 16, 16, 17, 18})};
    std::mt19937 random(8);
    std::uniform_int_distribution<int> shift(-1, 1);
    int proven = 0, above = 0, tried = 0;
    for (; tried < 3000 && above < 30; ++tried) {
        const TestJob& seed = seeds[static_cast<std::size_t>(tried) % seeds.size()];
        const std::uint64_t k = std::uniform_int_distribution<std::uint64_t>(1, 30)(random);
        std::vector<std::uint64_t> sizes;
        for (const auto size : seed.sizes) sizes.push_back(size * k);
        for (int moved = 0; moved < 2; ++moved) {
            sizes[std::uniform_int_distribution<std::size_t>(0, sizes.size() - 1)(random)] += static_cast<std::uint64_t>(shift(random));
        }
        const TestJob job = job_of(seed.capacity * k + static_cast<std::uint64_t>(shift(random)), sizes);
        const std::uint64_t fewest = cutopt_test::fewest_bins(job.sizes, job.capacity);
        if (fewest <= rounded_relaxation(job)) continue;
        ++above;
        const Completion below = cutopt::branch_on_arcs(job.items, job.capacity, fewest - 1, {}, Deadline(60.0));
        EXPECT_TRUE(below.complete && below.bins.empty()) << "job " << tried;
        proven += below.complete && below.bins.empty() ? 1 : 0;
        const Completion at = cutopt::branch_on_arcs(job.items, job.capacity, fewest, {}, Deadline(60.0));
        ASSERT_FALSE(at.bins.empty()) << "job " << tried;
        cutopt_test::expect_plan_within(job, at.bins, fewest);
    }
    std::printf("%d of %d jobs above the relaxation proven (%d made)\n", proven, above, tried);
    EXPECT_EQ(above, 30);
}

TEST(BranchOnArcs, StopsAtItsDeadline) {
    const std::vector<ItemType> items{{6, 3}, {4, 3}};
    const Completion completion = cutopt::branch_on_arcs(items, 10, 3, {}, Deadline(0.0));
    EXPECT_FALSE(completion.complete);
    EXPECT_TRUE(completion.bins.empty());
}

}  // namespace
