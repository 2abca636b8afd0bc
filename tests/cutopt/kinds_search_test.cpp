// The search for a plan within counts of several kinds, against exhaustive search.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "solve/counts_lp.h"
#include "solve/kinds_search.h"
#include "small_jobs.h"

namespace {

using cutopt::ItemType;

TEST(FillKinds, AgreesWithExhaustiveSearch) {
    std::mt19937 random(17);
    int found = 0, refuted = 0;
    for (int run = 0; run < 300; ++run) {
        const auto draw = [&](std::uint64_t low, std::uint64_t high) {
            return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
        };
        std::vector<std::uint64_t> capacities{draw(8, 20), draw(8, 20)}, counts{draw(0, 2), draw(0, 2)};
        std::vector<std::uint64_t> pieces, bins;
        std::map<std::uint64_t, std::uint64_t> grouped;
        for (int p = static_cast<int>(draw(1, 7)); p > 0; --p) {
            pieces.push_back(draw(2, 12));
            ++grouped[pieces.back()];
        }
        for (std::size_t k = 0; k < counts.size(); ++k) bins.insert(bins.end(), counts[k], capacities[k]);
        std::vector<ItemType> items;
        for (const auto& [size, count] : grouped) items.push_back({size, count});
        cutopt::CountsLp lp(items, capacities);
        const cutopt::KindsSearch search = cutopt::fill_kinds(items, capacities, counts, lp, cutopt::Deadline(60.0));
        ASSERT_TRUE(search.complete) << "run " << run;
        const bool fits = cutopt_test::fits_exhaustively(pieces, bins);
        EXPECT_EQ(!search.cuts.empty(), fits) << "run " << run;
        if (search.cuts.empty()) {
            ++refuted;
            continue;
        }
        ++found;
        cutopt_test::expect_cuts_within(items, capacities, counts, search.cuts);
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(refuted, 0);
}

}  // namespace
