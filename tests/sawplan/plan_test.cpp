/*
 * Checks the cut-list placement against a direct reference. sawplan::sort_pieces must leave pieces
 * in non-increasing order, and sawplan::assign_to_lengths must put each piece on the same length
 * that literal_walks picks. Each length's remainder must then match the pieces placed on it. The
 * random jobs come from seeded generators, so every run repeats, and a small fixed case pins down
 * StockIndex's queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "stock_index.h"
#include "plan.h"

namespace {

// The placement walks exactly as the cut list is defined: first fit over the lengths in
// order, then a refinement walk up to the first unused length.
std::vector<std::size_t> literal_walks(const std::vector<std::uint32_t>& pieces, std::uint32_t standard) {
    // There is one more slot than there are pieces, so a fresh length is always left for the
    // first-fit scan to stop at. The callers keep every piece at most standard, so that scan
    // cannot run past the end.
    std::vector<std::uint32_t> remaining(pieces.size() + 1, standard);
    std::vector<std::size_t> placed;
    for (const std::uint32_t p : pieces) {
        std::size_t s = 0;
        while (remaining[s] < p) ++s;
        std::size_t best = s;
        // The walk stops at the first length still at standard, even if it holds only zero-length
        // pieces. A length wins only if its remainder is strictly smaller and still exceeds p, so
        // ties keep the earlier length and an exact fit after s is skipped. With remaining 8, 3, 6
        // and p 5, s is 0, 3 fails, and 6 wins.
        for (std::size_t j = s + 1; j < remaining.size() && remaining[j] != standard; ++j) {
            if (remaining[j] < remaining[best] && remaining[j] > p) best = j;
        }
        remaining[best] -= p;
        placed.push_back(best);
    }
    return placed;
}

std::vector<std::uint32_t> random_pieces(std::mt19937& random, std::uint32_t standard, std::size_t count) {
    // Few distinct lengths make ties and exact fits common; zero lengths come in too.
    std::uniform_int_distribution<std::uint32_t> scale(1, 4);
    // step is a fifth, tenth, fifteenth or twentieth of standard. It is 0 when standard is below 5
    // times the drawn scale, and then the max guards allow every length from 0 to standard.
    const std::uint32_t step = standard / (scale(random) * 5);
    std::uniform_int_distribution<std::uint32_t> multiple(0, standard / std::max<std::uint32_t>(step, 1));
    std::vector<std::uint32_t> pieces(count);
    for (auto& p : pieces) p = std::min(standard, multiple(random) * std::max<std::uint32_t>(step, 1));
    return pieces;
}

TEST(AssignToLengths, GivesTheLiteralWalksPlacementsOnRandomJobs) {
    std::mt19937 random(1212);
    std::uniform_int_distribution<std::uint32_t> standards(1, 20000);
    std::uniform_int_distribution<std::size_t> counts(0, 300);
    for (int run = 0; run < 400; ++run) {
        const std::uint32_t standard = standards(random);
        auto pieces = random_pieces(random, standard, counts(random));
        // Odd runs swap in lengths drawn evenly from 0 to standard, where ties and exact fits are
        // rare.
        if (run % 2 == 1) {
            std::uniform_int_distribution<std::uint32_t> any_length(0, standard);
            for (auto& p : pieces) p = any_length(random);
        }
        sawplan::sort_pieces(pieces);
        ASSERT_TRUE(std::is_sorted(pieces.rbegin(), pieces.rend()));
        const auto plan = sawplan::assign_to_lengths(pieces, standard);
        ASSERT_EQ(plan.stock_of_piece, literal_walks(pieces, standard)) << "run " << run;
    }
}

TEST(AssignToLengths, EveryPieceOnceNoLengthOverfilledAndTheWasteAddsUp) {
    std::mt19937 random(77);
    for (int run = 0; run < 100; ++run) {
        const std::uint32_t standard = 12000;
        auto pieces = random_pieces(random, standard, 1000);
        sawplan::sort_pieces(pieces);
        const auto plan = sawplan::assign_to_lengths(pieces, standard);
        std::vector<std::uint64_t> used(plan.remaining.size(), 0);
        for (std::size_t i = 0; i < pieces.size(); ++i) used.at(plan.stock_of_piece[i]) += pieces[i];
        std::uint64_t waste = 0;
        for (std::size_t s = 0; s < used.size(); ++s) {
            EXPECT_LE(used[s], standard);
            EXPECT_EQ(used[s] + plan.remaining[s], standard);
            waste += plan.remaining[s];
        }
        const std::uint64_t total = std::accumulate(pieces.begin(), pieces.end(), std::uint64_t{0});
        EXPECT_EQ(waste, plan.remaining.size() * std::uint64_t{standard} - total);
    }
}

TEST(StockIndex, FindsTheFirstFitAndTheFirstOfTheTightestCandidates) {
    sawplan::StockIndex index(5, 100);
    index.set(0, 10, true);
    index.set(1, 50, false);
    index.set(2, 20, true);
    index.set(3, 10, true);
    EXPECT_EQ(index.first_at_least(5), 0U);
    EXPECT_EQ(index.first_at_least(11), 1U);
    // Entry 4 is never set, yet 51 is expected to find it. Once it drops to 0, the answer is 5,
    // one past the last entry.
    EXPECT_EQ(index.first_at_least(51), 4U);
    // This is the least value among entries set with true, taking the first index on ties: entries
    // 0 and 3 both hold 10.
    EXPECT_EQ(index.least_candidate(), 0U);
    index.set(0, 0, false);
    EXPECT_EQ(index.least_candidate(), 3U);
    index.set(4, 0, false);
    EXPECT_EQ(index.first_at_least(51), 5U);
}

}  // namespace
