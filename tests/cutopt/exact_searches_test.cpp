// Every exact search that decides whether pieces fit given stock lengths, against exhaustive
// search, in one table: none may claim that no plan exists where one does, every plan one gives
// must be valid, and those that decide must decide every job. Jobs of one capacity (at the fewest
// lengths and one fewer) and, for the searches over several kinds, counts of two or three.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <ostream>
#include <random>
#include <vector>

#include "brute_force.h"
#include "small_jobs.h"
#include "solve/model/cut_within.h"
#include "solve/pricing/tight_patterns.h"
#include "solve/search/arc_branching.h"
#include "solve/search/counts_lp.h"
#include "solve/search/dive_tightly.h"
#include "solve/search/fill_lengths.h"
#include "solve/search/kinds_search.h"

namespace {

using cutopt::ItemType;
using cutopt::Outcome;
using Counts = std::vector<std::uint64_t>;

struct ExactSearch {
    const char* name;
    std::function<Outcome(const std::vector<ItemType>& items, const Counts& capacities, const Counts& counts)> decide;
    bool several_kinds;  // takes stock of several capacities
    bool decides;        // decides every job: found or infeasible, never stopped
};

void PrintTo(const ExactSearch& search, std::ostream* out) { *out << search.name; }

// Every pattern a plan within the counts could use: those that waste no more than the counts
// leave over the pieces.
std::vector<cutopt::PatternPool> pools_within(const std::vector<ItemType>& items, const Counts& capacities, const Counts& counts) {
    std::uint64_t room = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) room += counts[k] * capacities[k];
    const std::uint64_t total = cutopt::total_size(items);
    std::vector<cutopt::PatternPool> pools;
    for (const std::uint64_t capacity : capacities) {
        pools.push_back(cutopt::patterns_within_waste(items, capacity, room - std::min(room, total), 1'000'000).value());
    }
    return pools;
}

const std::vector<ExactSearch> searches{
    {"fill_lengths",
     [](const auto& items, const Counts& capacities, const Counts& counts) {
         const auto pools = pools_within(items, capacities, counts);
         return cutopt::fill_lengths(items, capacities[0], counts[0], pools[0], cutopt::Deadline(60.0));
     },
     false, true},
    {"dive_tightly",
     [](const auto& items, const Counts& capacities, const Counts& counts) {
         return cutopt::dive_tightly(items, capacities[0], counts[0], {}, cutopt::Deadline(60.0));
     },
     false, false},
    {"branch_on_arcs",
     [](const auto& items, const Counts& capacities, const Counts& counts) {
         std::vector<cutopt::StockCount> stock;
         for (std::size_t k = 0; k < capacities.size(); ++k) stock.push_back({capacities[k], counts[k]});
         return cutopt::branch_on_arcs(items, stock, {}, cutopt::Deadline(60.0));
     },
     true, true},
    {"fill_kinds",
     [](const auto& items, const Counts& capacities, const Counts& counts) {
         cutopt::CountsLp lp(items, capacities);
         return cutopt::fill_kinds(items, capacities, counts, lp, cutopt::Deadline(60.0), HUGE_VAL);
     },
     true, true},
    {"cut_within",
     [](const auto& items, const Counts& capacities, const Counts& counts) {
         return cutopt::cut_within(items, pools_within(items, capacities, counts), counts, cutopt::Deadline(60.0));
     },
     true, true},
};

std::vector<ExactSearch> over_several_kinds() {
    std::vector<ExactSearch> out;
    std::ranges::copy_if(searches, std::back_inserter(out), &ExactSearch::several_kinds);
    return out;
}

class OneCapacity : public testing::TestWithParam<ExactSearch> {};
class SeveralKinds : public testing::TestWithParam<ExactSearch> {};

TEST_P(OneCapacity, DecidesAsExhaustiveSearchDoes) {
    const ExactSearch& search = GetParam();
    std::mt19937 random(11);
    int refuted = 0, found = 0, at_fewest = 0;
    for (int run = 0; run < 400; ++run) {
        const cutopt_test::TestJob job = cutopt_test::random_job(random);
        const std::uint64_t fewest = cutopt_test::fewest_bins(job.sizes, job.capacity);
        for (std::uint64_t lengths = fewest - 1; lengths <= fewest; ++lengths) {
            if (lengths * job.capacity < job.total) continue;
            const Outcome outcome = search.decide(job.items, {job.capacity}, {lengths});
            ASSERT_FALSE(search.decides && outcome.stopped()) << "run " << run;
            if (outcome.found()) cutopt_test::expect_cuts_within(job.items, {job.capacity}, {lengths}, outcome.plan);
            EXPECT_FALSE(outcome.found() && lengths < fewest) << "run " << run;
            EXPECT_FALSE(outcome.infeasible() && lengths >= fewest) << "run " << run;
            refuted += outcome.infeasible() ? 1 : 0;
            found += outcome.found() ? 1 : 0;
            at_fewest += lengths == fewest ? 1 : 0;
        }
    }
    EXPECT_GT(refuted, 0);
    // A search that may stop undecided still finds nine plans in ten at the fewest lengths.
    EXPECT_GE(found, search.decides ? at_fewest : at_fewest * 9 / 10);
}

TEST_P(SeveralKinds, DecidesCountsAsExhaustiveSearchDoes) {
    const ExactSearch& search = GetParam();
    std::mt19937 random(23);
    int found = 0, refuted = 0;
    for (int run = 0; run < 300; ++run) {
        const auto job = cutopt_test::random_counted_job(random, std::uniform_int_distribution<int>(2, 3)(random));
        const Outcome outcome = search.decide(job.items, job.capacities, job.counts);
        ASSERT_FALSE(search.decides && outcome.stopped()) << "run " << run;
        const bool fits = cutopt_test::fits_exhaustively(job.pieces, job.bins);
        if (outcome.found()) cutopt_test::expect_cuts_within(job.items, job.capacities, job.counts, outcome.plan);
        EXPECT_FALSE(outcome.found() && !fits) << "run " << run;
        EXPECT_FALSE(outcome.infeasible() && fits) << "run " << run;
        found += outcome.found() ? 1 : 0;
        refuted += outcome.infeasible() ? 1 : 0;
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(refuted, 0);
}

std::string name_of(const testing::TestParamInfo<ExactSearch>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryExactSearch, OneCapacity, testing::ValuesIn(searches), name_of);
INSTANTIATE_TEST_SUITE_P(EveryExactSearch, SeveralKinds, testing::ValuesIn(over_several_kinds()), name_of);

}  // namespace
