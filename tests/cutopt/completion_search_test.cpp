#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "solve/completion_search.h"
#include "fewest_bins.h"
#include "solve/tight_patterns.h"
#include "solve/tight_search.h"

namespace {

using cutopt::ItemType;
using cutopt::Pattern;

struct TestJob {
    std::uint64_t capacity = 0;
    std::vector<std::uint64_t> sizes;
    std::vector<ItemType> items;
    std::uint64_t total = 0;
    std::uint64_t lengths = 0;  // of a plan known to exist, where one is
};

TestJob random_job(std::mt19937& random) {
    TestJob job;
    job.capacity = std::uniform_int_distribution<std::uint64_t>(10, 40)(random);
    std::map<std::uint64_t, std::uint64_t> counts;
    for (int i = std::uniform_int_distribution<int>(1, 11)(random); i > 0; --i) {
        const std::uint64_t size = std::uniform_int_distribution<std::uint64_t>(job.capacity / 5, job.capacity * 2 / 3)(random);
        job.sizes.push_back(size);
        ++counts[size];
        job.total += size;
    }
    for (const auto& [size, count] : counts) job.items.push_back({size, count});
    return job;
}

// Lengths of 1000 cut up at random, wasting nothing: a plan of that many lengths exists.
TestJob cut_up_at_random(std::mt19937& random) {
    TestJob job;
    job.capacity = 1000;
    job.lengths = std::uniform_int_distribution<std::uint64_t>(5, 25)(random);
    std::map<std::uint64_t, std::uint64_t> counts;
    for (std::uint64_t l = 0; l < job.lengths; ++l) {
        std::uint64_t left = job.capacity;
        while (left > 0) {
            const std::uint64_t size = left <= 400 ? left : std::uniform_int_distribution<std::uint64_t>(200, left - 200)(random);
            ++counts[size];
            left -= size;
        }
    }
    for (const auto& [size, count] : counts) job.items.push_back({size, count});
    job.total = job.lengths * job.capacity;
    return job;
}

// Every piece exactly once, no length over-filled, no more lengths than allowed.
void expect_plan_within(const TestJob& job, const std::vector<Pattern>& bins, std::uint64_t lengths) {
    EXPECT_LE(bins.size(), lengths);
    std::vector<std::uint64_t> cut(job.items.size(), 0);
    for (const Pattern& bin : bins) {
        std::uint64_t load = 0;
        for (std::size_t i = 0; i < bin.size(); ++i) {
            load += bin[i] * job.items[i].size;
            cut[i] += bin[i];
        }
        EXPECT_LE(load, job.capacity);
    }
    for (std::size_t i = 0; i < job.items.size(); ++i) EXPECT_EQ(cut[i], job.items[i].count);
}

// With one length fewer than the optimum the search must prove there is no plan; with the
// optimum it must find one.
TEST(FillLengths, AgreesWithExhaustiveSearch) {
    std::mt19937 random(11);
    int refuted = 0, found = 0;
    for (int run = 0; run < 400; ++run) {
        const TestJob job = random_job(random);
        const std::uint64_t fewest = cutopt_test::fewest_bins(job.sizes, job.capacity);
        for (std::uint64_t lengths = fewest - 1; lengths <= fewest; ++lengths) {
            if (lengths * job.capacity < job.total) continue;
            const auto pool = cutopt::patterns_within_waste(job.items, job.capacity, lengths * job.capacity - job.total, 1'000'000);
            ASSERT_TRUE(pool.has_value());
            const cutopt::Completion completion = cutopt::fill_lengths(job.items, job.capacity, lengths, *pool, cutopt::Deadline(60.0));
            ASSERT_TRUE(completion.complete) << "run " << run;
            if (lengths < fewest) {
                EXPECT_TRUE(completion.bins.empty()) << "run " << run;
                ++refuted;
            } else {
                ASSERT_FALSE(completion.bins.empty()) << "run " << run;
                expect_plan_within(job, completion.bins, lengths);
                ++found;
            }
        }
    }
    EXPECT_GT(refuted, 0);
    EXPECT_GT(found, 0);
}

// The dives on the relaxation over the patterns at the bound: never a plan with fewer lengths than
// the optimum, and no claim that none exists unless it is so; a valid plan whenever one is found.
TEST(DiveTightly, AgreesWithExhaustiveSearch) {
    std::mt19937 random(12);
    int refuted = 0, found = 0, runs = 0;
    for (int run = 0; run < 400; ++run) {
        const TestJob job = random_job(random);
        const std::uint64_t fewest = cutopt_test::fewest_bins(job.sizes, job.capacity);
        for (std::uint64_t lengths = fewest - 1; lengths <= fewest; ++lengths) {
            if (lengths * job.capacity < job.total) continue;
            const cutopt::Completion completion = cutopt::dive_tightly(job.items, job.capacity, lengths, {}, cutopt::Deadline(60.0));
            if (lengths < fewest) {
                EXPECT_TRUE(completion.bins.empty()) << "run " << run;
                refuted += completion.complete ? 1 : 0;
            } else {
                ++runs;
                EXPECT_FALSE(completion.complete && completion.bins.empty()) << "run " << run;
                if (!completion.bins.empty()) {
                    expect_plan_within(job, completion.bins, lengths);
                    ++found;
                }
            }
        }
    }
    std::printf("refuted %d, found %d of %d\n", refuted, found, runs);
    EXPECT_GT(refuted, 0);
    EXPECT_GE(found, runs * 9 / 10);
}

// Lengths cut up at random waste nothing, so their pieces fill exactly as many lengths again:
// jobs too large for exhaustive search whose plan at the bound is known to exist.
TEST(FillLengths, FindsThePlanOfLengthsCutUpAtRandom) {
    std::mt19937 random(3);
    for (int run = 0; run < 60; ++run) {
        const TestJob job = cut_up_at_random(random);
        const auto pool = cutopt::patterns_within_waste(job.items, job.capacity, 0, 1'000'000);
        ASSERT_TRUE(pool.has_value());
        const cutopt::Completion completion = cutopt::fill_lengths(job.items, job.capacity, job.lengths, *pool, cutopt::Deadline(60.0));
        ASSERT_TRUE(completion.complete) << "run " << run;
        ASSERT_FALSE(completion.bins.empty()) << "run " << run;
        expect_plan_within(job, completion.bins, job.lengths);
    }
}

// The same jobs, for the dives: no pattern may waste anything, and there are too many to list.
TEST(DiveTightly, FindsThePlanOfLengthsCutUpAtRandom) {
    std::mt19937 random(3);
    int found = 0;
    for (int run = 0; run < 60; ++run) {
        TestJob job = cut_up_at_random(random);
        const cutopt::Completion completion = cutopt::dive_tightly(job.items, job.capacity, job.lengths, {}, cutopt::Deadline(60.0));
        EXPECT_FALSE(completion.complete && completion.bins.empty()) << "run " << run;
        if (!completion.bins.empty()) {
            expect_plan_within(job, completion.bins, job.lengths);
            ++found;
        }
    }
    std::printf("found %d of 60\n", found);
    EXPECT_GE(found, 55);
}

TEST(DiveTightly, StopsAtItsDeadline) {
    const std::vector<ItemType> items{{6, 3}, {4, 3}};
    const cutopt::Completion completion = cutopt::dive_tightly(items, 10, 3, {}, cutopt::Deadline(0.0));
    EXPECT_FALSE(completion.complete);
    EXPECT_TRUE(completion.bins.empty());
}

TEST(FillLengths, StopsAtItsDeadline) {
    const std::vector<ItemType> items{{6, 3}, {4, 3}};
    const auto pool = cutopt::patterns_within_waste(items, 10, 0, 1000);
    ASSERT_TRUE(pool.has_value());
    const cutopt::Completion completion = cutopt::fill_lengths(items, 10, 3, *pool, cutopt::Deadline(0.0));
    EXPECT_FALSE(completion.complete);
    EXPECT_TRUE(completion.bins.empty());
}

}  // namespace
