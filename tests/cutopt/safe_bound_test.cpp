// Bounds and refutations worked out in whole numbers: exact where floating point is not, and
// never above what a plan needs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "fewest_bins.h"
#include "solve/master_lp.h"
#include "solve/packing_lp.h"

namespace {

TEST(SafeProof, RefutesExactlyBeyondWhatDoublesHold) {
    // 2^53 + 1 pieces worth one unit each against 2^53 lengths holding one each: one piece too
    // many, a shortfall doubles round away.
    const std::uint64_t many = (std::uint64_t{1} << 53) + 1;
    EXPECT_TRUE(cutopt::refutes({1}, 1, {many}, many - 1));
    EXPECT_FALSE(cutopt::refutes({1}, 1, {many}, many));
    EXPECT_FALSE(cutopt::refutes({cutopt::price_unit}, cutopt::price_unit, {many}, many));
}

TEST(SafeProof, PricesAreTheDualsInWholeUnits) {
    const double duals[] = {1.5, 0.25, -3.0, 1.0 / 3.0, -100.0};
    const cutopt::Prices prices = cutopt::prices_of(duals, 5);
    EXPECT_EQ(prices, (cutopt::Prices{cutopt::price_unit, cutopt::price_unit / 4, -3 * cutopt::price_unit, 5592405,
                                      -64 * cutopt::price_unit}));
}

std::vector<cutopt::ItemType> item_types(const std::vector<std::uint64_t>& sizes) {
    std::map<std::uint64_t, std::uint64_t> counts;
    for (const auto size : sizes) ++counts[size];
    std::vector<cutopt::ItemType> items;
    for (const auto& [size, count] : counts) items.push_back({size, count});
    return items;
}

// The whole-number bound meets the relaxation rounded up, and never passes the optimum; on
// triplets that fill every length exactly the relaxation is a whole number, where rounding
// errors would tip a floating-point bound either way.
TEST(SafeProof, WholeBoundMeetsTheRelaxationAndNeverPassesTheOptimum) {
    std::mt19937 random(23);
    int met = 0;
    for (int run = 0; run < 200; ++run) {
        const std::uint64_t capacity = std::uniform_int_distribution<std::uint64_t>(50, 150)(random);
        std::vector<std::uint64_t> sizes;
        if (run % 2 == 0) {
            for (int b = std::uniform_int_distribution<int>(1, 4)(random); b > 0; --b) {
                const std::uint64_t a = std::uniform_int_distribution<std::uint64_t>(1, capacity - 2)(random);
                const std::uint64_t c = std::uniform_int_distribution<std::uint64_t>(1, capacity - a - 1)(random);
                sizes.insert(sizes.end(), {a, c, capacity - a - c});
            }
        } else {
            for (int i = std::uniform_int_distribution<int>(1, 12)(random); i > 0; --i) {
                sizes.push_back(std::uniform_int_distribution<std::uint64_t>(1, capacity)(random));
            }
        }
        const auto items = item_types(sizes);
        cutopt::MasterLp master(items, capacity);
        for (std::size_t i = 0; i < items.size(); ++i) master.add_pattern({{i, 1}});
        const auto solution = master.solve(cutopt::demands(items), cutopt::Deadline(60.0), 0.0);
        const std::uint64_t whole = master.whole_bound(cutopt::demands(items));
        EXPECT_LE(whole, cutopt_test::fewest_bins(sizes, capacity)) << "run " << run;
        if (run % 2 == 0) {
            EXPECT_EQ(whole, sizes.size() / 3) << "run " << run;
        }
        met += whole == static_cast<std::uint64_t>(std::ceil(solution.value - 1e-6)) ? 1 : 0;
    }
    EXPECT_EQ(met, 200);
}

}  // namespace
