// The search for a plan within counts of several kinds, against exhaustive search.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "solve/search/counts_lp.h"
#include "solve/search/kinds_search.h"
#include "brute_force.h"
#include "small_jobs.h"

namespace {

using cutopt::ItemType;

// Pieces mostly of one each, on stock of two or three capacities: a refutation one node keeps
// must not be taken for a node that wants a piece the refuted one no longer did. The first job
// is one where it was (one 6000 and two 4638 hold the pieces as 3001 + 2899, 3480 + 515,
// 2003 + 1999).
TEST(FillKinds, KeptRefutationsHoldOnlyWhereTheyWereFound) {
    std::vector<cutopt_test::CountedJob> jobs;
    jobs.push_back({{6000, 4638}, {1, 2}, {3480, 515, 3001, 2899, 2003, 1999}, {6000, 4638, 4638}, {}});
    std::mt19937 random(61);
    const auto draw = [&](std::uint64_t low, std::uint64_t high) { return std::uniform_int_distribution<std::uint64_t>(low, high)(random); };
    for (int run = 0; run < 400; ++run) {
        cutopt_test::CountedJob job;
        for (int k = static_cast<int>(draw(2, 3)); k > 0; --k) {
            job.capacities.push_back(draw(30, 70));
            job.counts.push_back(draw(1, 2));
            job.bins.insert(job.bins.end(), job.counts.back(), job.capacities.back());
        }
        for (int p = static_cast<int>(draw(3, 7)); p > 0; --p) job.pieces.push_back(draw(4, 40));
        jobs.push_back(job);
    }
    for (std::size_t run = 0; run < jobs.size(); ++run) {
        auto& job = jobs[run];
        job.items = cutopt_test::item_types(job.pieces);
        cutopt::CountsLp lp(job.items, job.capacities);
        const cutopt::Outcome search = cutopt::fill_kinds(job.items, job.capacities, job.counts, lp, cutopt::Deadline(60.0), HUGE_VAL);
        ASSERT_FALSE(search.stopped()) << "run " << run;
        EXPECT_EQ(search.found(), cutopt_test::fits_exhaustively(job.pieces, job.bins)) << "run " << run;
        if (search.found()) cutopt_test::expect_cuts_within(job.items, job.capacities, job.counts, search.plan);
    }
}

}  // namespace
