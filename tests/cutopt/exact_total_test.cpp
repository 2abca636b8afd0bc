// The most value at an exact total of weights, against every choice of counts on small cases.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "solve/bounds/exact_total.h"
#include "solve/problem/items.h"

namespace {

using cutopt::WeightedItem;

std::optional<std::uint64_t> by_every_choice(std::uint64_t total, const std::vector<WeightedItem>& items) {
    std::optional<std::uint64_t> best;
    std::function<void(std::size_t, std::uint64_t, std::uint64_t)> choose = [&](std::size_t i, std::uint64_t weight,
                                                                                 std::uint64_t value) {
        if (weight > total) return;
        if (i == items.size()) {
            if (weight == total && (!best || value > *best)) best = value;
            return;
        }
        const std::uint64_t most = items[i].count.value_or(total + 1);
        for (std::uint64_t c = 0; c <= most && weight + c * items[i].weight <= total; ++c) {
            choose(i + 1, weight + c * items[i].weight, value + c * items[i].value);
            if (items[i].weight == 0) break;
        }
    };
    choose(0, 0, 0);
    return best;
}

TEST(ExactTotal, AgreesWithEveryChoiceOfCounts) {
    std::mt19937 random(17);
    const auto between = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    for (int run = 0; run < 500; ++run) {
        std::vector<WeightedItem> items;
        const std::uint64_t unit = between(1, 3) * 250;
        for (auto i = between(0, 4); i > 0; --i) {
            const bool counted = between(0, 1) == 1;
            items.push_back({between(1, 9) * unit, between(0, 20), counted ? std::optional(between(0, 3)) : std::nullopt});
        }
        const std::uint64_t total = between(0, 30) * unit + (run % 7 == 0 ? 1 : 0);
        EXPECT_EQ(cutopt::most_value_at(total, items), by_every_choice(total, items)) << "run " << run;
    }
}

// Prices in thousandths of stock kinds that cost thousands: a table over every total would be too
// large, and the totals the kinds reach give the same answer.
TEST(ExactTotal, AgreesWithEveryChoiceWhereOnlyTheReachedTotalsFit) {
    std::mt19937 random(23);
    const auto between = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    int without_table = 0;
    for (int run = 0; run < 200; ++run) {
        std::vector<WeightedItem> items;
        for (auto i = between(1, 3); i > 0; --i) {
            const bool counted = between(0, 1) == 1;
            items.push_back({between(1'000'000, 9'000'000), between(0, 20), counted ? std::optional(between(0, 6)) : std::nullopt});
        }
        std::uint64_t total = 0;  // a total some choice makes, most of the time
        for (const auto& item : items) total += item.weight * between(0, item.count.value_or(6));
        if (run % 5 == 0) total += 1;
        without_table += cutopt::table_fits(total, items) ? 0 : 1;
        EXPECT_EQ(cutopt::most_value_at(total, items), by_every_choice(total, items)) << "run " << run;
    }
    EXPECT_GT(without_table, 50);  // the cases are mostly of the kind they are about
}

TEST(ExactTotal, DeclinesATableTooLarge) {
    EXPECT_EQ(cutopt::most_value_at(1'000'000'007, {{1, 1, std::nullopt}}), std::nullopt);
    EXPECT_EQ(cutopt::most_value_at(1000, {{1, 1, std::nullopt}}, 999), std::nullopt);
    EXPECT_EQ(cutopt::most_value_at(1000, {{1, 1, std::nullopt}}), 1000U);
}

}  // namespace
