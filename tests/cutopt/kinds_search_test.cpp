// The search for a plan within counts of several kinds, against exhaustive search.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "solve/counts_lp.h"
#include "solve/kinds_search.h"

namespace {

using cutopt::ItemType;

// Whether the pieces fit bins of the given capacities, every piece in one: each assignment tried.
bool fits_exhaustively(const std::vector<std::uint64_t>& pieces, const std::vector<std::uint64_t>& bins) {
    std::vector<std::size_t> to(pieces.size(), 0);
    for (;;) {
        std::vector<std::uint64_t> load(bins.size(), 0);
        bool ok = !bins.empty() || pieces.empty();
        for (std::size_t p = 0; p < pieces.size() && ok; ++p) {
            load[to[p]] += pieces[p];
            ok = load[to[p]] <= bins[to[p]];
        }
        if (ok) return true;
        std::size_t p = 0;
        while (p < pieces.size() && ++to[p] == bins.size()) to[p++] = 0;
        if (p == pieces.size() || bins.empty()) return false;
    }
}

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
        const bool fits = fits_exhaustively(pieces, bins);
        EXPECT_EQ(!search.cuts.empty(), fits) << "run " << run;
        if (search.cuts.empty()) {
            ++refuted;
            continue;
        }
        ++found;
        std::vector<std::uint64_t> cut(items.size(), 0), used(counts.size(), 0);
        for (const cutopt::Cut& c : search.cuts) {
            std::uint64_t load = 0;
            for (const cutopt::Piece& piece : c.pieces) {
                load += piece.copies * items[piece.type].size;
                cut[piece.type] += piece.copies * c.times;
            }
            EXPECT_LE(load, capacities[c.stock]);
            used[c.stock] += c.times;
        }
        for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(cut[i], items[i].count) << "run " << run;
        for (std::size_t k = 0; k < counts.size(); ++k) EXPECT_LE(used[k], counts[k]) << "run " << run;
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(refuted, 0);
}

}  // namespace
