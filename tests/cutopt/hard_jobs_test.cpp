// Jobs hard to prove, all of our own: triplets that fill every stock length exactly (optimum
// known by construction), and small jobs whose optimum lies a whole length above the rounded-up
// linear relaxation (found by a random search, optimum checked here by exhaustive search), which
// only the search at the bound can prove.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "brute_force.h"
#include "small_jobs.h"
#include "solve/bin_packing.h"
#include "solve/model/master_lp.h"

namespace {

using cutopt::ItemType;

using cutopt_test::AboveRelaxation;
using cutopt_test::item_types;
using cutopt_test::rounded_relaxation;

class JobsAboveTheRelaxation : public testing::TestWithParam<AboveRelaxation> {};

TEST_P(JobsAboveTheRelaxation, AreProvenOptimal) {
    const AboveRelaxation& job = GetParam();
    ASSERT_EQ(cutopt_test::fewest_bins(job.sizes, job.capacity), job.optimum);
    const auto items = item_types(job.sizes);
    EXPECT_EQ(rounded_relaxation(items, job.capacity) + 1, job.optimum);
    // This limit only keeps a runaway search from hanging the tests; speed is the benchmark's.
    const cutopt::Outcome packing = cutopt::pack_fewest(items, job.capacity, 120.0);
    EXPECT_EQ(packing.bound, job.optimum);
    EXPECT_EQ(cutopt::lengths_of(packing.plan), job.optimum);
}

INSTANTIATE_TEST_SUITE_P(OwnJobs, JobsAboveTheRelaxation, testing::ValuesIn(cutopt_test::own_jobs_above_relaxation));

// Every stock length cut into three pieces of a quarter to a half of it: the plan at the bound
// exists and leaves no room for any other.
TEST(TripletJobs, AreProvenOptimal) {
    std::mt19937 random(60);
    for (const std::uint64_t lengths : {20, 33, 40}) {
        const std::uint64_t capacity = 1000;
        std::vector<std::uint64_t> sizes;
        for (std::uint64_t l = 0; l < lengths; ++l) {
            const std::uint64_t first = std::uniform_int_distribution<std::uint64_t>(251, 499)(random);
            const std::uint64_t low = std::max<std::uint64_t>(251, capacity - first - 499);
            const std::uint64_t second = std::uniform_int_distribution<std::uint64_t>(low, std::min<std::uint64_t>(499, capacity - first - 251))(random);
            sizes.insert(sizes.end(), {first, second, capacity - first - second});
        }
        const cutopt::Outcome packing = cutopt::pack_fewest(item_types(sizes), capacity, 120.0);
        EXPECT_EQ(packing.bound, lengths) << lengths << " lengths";
        EXPECT_EQ(cutopt::lengths_of(packing.plan), lengths);
    }
}

}  // namespace
