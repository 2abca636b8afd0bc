// The one relaxation over patterns, run to its end on small jobs of one and two stock kinds, against
// every way of cutting them: it never refutes counts that hold a plan, it packs every piece
// fractionally where a plan exists, and where it leaves pieces uncut its prices refute the counts
// in whole numbers.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "solve/model/pattern_master.h"

namespace {

using cutopt::ItemType;

// Whether the demands can be cut from at most counts[k] lengths of each kind: the first length
// left takes every subset of the pieces that fits it.
class Exhaustive {
public:
    Exhaustive(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities)
        : items_(items), capacities_(capacities) {}

    bool cuts(std::vector<std::uint64_t> demand, std::vector<std::uint64_t> counts) {
        if (std::ranges::all_of(demand, [](std::uint64_t d) { return d == 0; })) return true;
        const auto key = std::make_pair(demand, counts);
        if (const auto known = memo_.find(key); known != memo_.end()) return known->second;
        bool found = false;
        for (std::size_t k = 0; k < counts.size() && !found; ++k) {
            if (counts[k] == 0) continue;
            --counts[k];
            std::vector<std::uint64_t> taken(demand.size(), 0);
            found = fill(demand, counts, taken, 0, capacities_[k]);
            ++counts[k];
        }
        memo_[key] = found;
        return found;
    }

private:
    // Every subset of the demand within `room`, from item `from` on, as one length's pattern.
    bool fill(std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts,
              std::vector<std::uint64_t>& taken, std::size_t from, std::uint64_t room) {
        if (from == demand.size()) {
            if (std::ranges::all_of(taken, [](std::uint64_t t) { return t == 0; })) return false;
            std::vector<std::uint64_t> left = demand;
            for (std::size_t i = 0; i < left.size(); ++i) left[i] -= taken[i];
            return cuts(left, counts);
        }
        for (std::uint64_t c = 0; c <= demand[from] && c * items_[from].size <= room; ++c) {
            taken[from] = c;
            if (fill(demand, counts, taken, from + 1, room - c * items_[from].size)) return true;
        }
        taken[from] = 0;
        return false;
    }

    std::vector<ItemType> items_;
    std::vector<std::uint64_t> capacities_;
    std::map<std::pair<std::vector<std::uint64_t>, std::vector<std::uint64_t>>, bool> memo_;
};

enum class Verdict { refuted, packed, short_of_pieces };

// Column generation to the end: refuted, every piece cut fractionally, or pieces left uncut with
// no pattern left to price.
Verdict relax(cutopt::PatternMaster& master, const std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts) {
    if (!master.set(demand, counts)) return Verdict::refuted;
    for (;;) {
        EXPECT_TRUE(master.solve(cutopt::Deadline(60.0)));
        if (master.uncut() <= 1e-9) return Verdict::packed;
        const bool refuted = master.refuted();
        EXPECT_EQ(refuted, master.refutation().has_value());
        if (refuted) return Verdict::refuted;
        if (!master.add(master.price(3, 6, cutopt::Deadline(60.0)))) return Verdict::short_of_pieces;
    }
}

TEST(PatternMaster, AgreesWithEveryWayOfCutting) {
    std::mt19937 random(33);
    const auto between = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    int refuted = 0;
    for (int run = 0; run < 120; ++run) {
        std::vector<std::uint64_t> capacities{between(10, 40)};
        if (run % 2 == 1) capacities.push_back(between(8, 45));
        std::vector<ItemType> items;
        for (auto i = between(1, 4); i > 0; --i) items.push_back({between(3, 25), between(1, 3)});
        std::erase_if(items, [&](const ItemType& item) { return item.size > std::ranges::max(capacities); });
        if (items.empty()) continue;
        cutopt::PatternMaster master(items, capacities);
        Exhaustive exhaustive(items, capacities);
        for (std::uint64_t a = 0; a <= 5; ++a) {
            for (std::uint64_t b = 0; b <= (capacities.size() == 2 ? 3 : 0); ++b) {
                std::vector<std::uint64_t> counts{a};
                if (capacities.size() == 2) counts.push_back(b);
                const Verdict verdict = relax(master, cutopt::demands(items), counts);
                const bool cuts = exhaustive.cuts(cutopt::demands(items), counts);
                EXPECT_FALSE(cuts && verdict != Verdict::packed) << "run " << run << " counts " << a << "," << b;
                EXPECT_NE(verdict, Verdict::short_of_pieces) << "run " << run << " counts " << a << "," << b;
                if (verdict == Verdict::refuted) ++refuted;
            }
        }
    }
    EXPECT_GT(refuted, 100);  // the jobs reach both verdicts
}

}  // namespace
