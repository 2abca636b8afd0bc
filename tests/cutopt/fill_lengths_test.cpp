#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "solve/search/fill_lengths.h"
#include "brute_force.h"
#include "small_jobs.h"
#include "solve/pricing/tight_patterns.h"
#include "solve/search/dive_tightly.h"

namespace {

using cutopt::ItemType;
using cutopt_test::TestJob;
using cutopt_test::cut_up_at_random;
using cutopt_test::expect_plan_within;
using cutopt_test::random_job;

// Lengths cut up at random waste nothing, so their pieces fill exactly as many lengths again:
// jobs too large for exhaustive search whose plan at the bound is known to exist.
TEST(FillLengths, FindsThePlanOfLengthsCutUpAtRandom) {
    std::mt19937 random(3);
    for (int run = 0; run < 60; ++run) {
        const TestJob job = cut_up_at_random(random);
        const auto pool = cutopt::patterns_within_waste(job.items, job.capacity, 0, 1'000'000);
        ASSERT_TRUE(pool.has_value());
        const cutopt::Outcome completion = cutopt::fill_lengths(job.items, job.capacity, job.lengths, *pool, cutopt::Deadline(60.0));
        ASSERT_FALSE(completion.stopped()) << "run " << run;
        ASSERT_TRUE(completion.found()) << "run " << run;
        expect_plan_within(job, completion.plan, job.lengths);
    }
}

// The same jobs, for the dives: no pattern may waste anything, and there are too many to list.
TEST(DiveTightly, FindsThePlanOfLengthsCutUpAtRandom) {
    std::mt19937 random(3);
    int found = 0;
    for (int run = 0; run < 60; ++run) {
        TestJob job = cut_up_at_random(random);
        const cutopt::Outcome completion = cutopt::dive_tightly(job.items, job.capacity, job.lengths, {}, cutopt::Deadline(60.0));
        EXPECT_FALSE(completion.infeasible()) << "run " << run;
        if (completion.found()) {
            expect_plan_within(job, completion.plan, job.lengths);
            ++found;
        }
    }
    std::printf("found %d of 60\n", found);
    EXPECT_GE(found, 55);
}

TEST(DiveTightly, StopsAtItsDeadline) {
    const std::vector<ItemType> items{{6, 3}, {4, 3}};
    const cutopt::Outcome completion = cutopt::dive_tightly(items, 10, 3, {}, cutopt::Deadline(0.0));
    EXPECT_TRUE(completion.stopped());
    EXPECT_FALSE(completion.found());
}

TEST(FillLengths, StopsAtItsDeadline) {
    const std::vector<ItemType> items{{6, 3}, {4, 3}};
    const auto pool = cutopt::patterns_within_waste(items, 10, 0, 1000);
    ASSERT_TRUE(pool.has_value());
    const cutopt::Outcome completion = cutopt::fill_lengths(items, 10, 3, *pool, cutopt::Deadline(0.0));
    EXPECT_TRUE(completion.stopped());
    EXPECT_FALSE(completion.found());
}

}  // namespace
