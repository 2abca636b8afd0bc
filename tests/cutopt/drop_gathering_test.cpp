// Gathering drops re-cuts pairs of lengths: on generated plans it keeps every piece and every
// length, overfills none, and does no worse on the kept offcut length, then on the kept offcuts.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "solve/start/drop_gathering.h"

namespace {

std::map<std::size_t, std::uint64_t> pieces_of(const std::vector<cutopt::Cut>& cuts) {
    std::map<std::size_t, std::uint64_t> out;
    for (const cutopt::Cut& cut : cuts) {
        for (const cutopt::Piece& piece : cut.pieces) out[piece.type] += piece.copies * cut.times;
    }
    return out;
}

std::map<std::size_t, std::uint64_t> lengths_by_kind(const std::vector<cutopt::Cut>& cuts) {
    std::map<std::size_t, std::uint64_t> out;
    for (const cutopt::Cut& cut : cuts) out[cut.stock] += cut.times;
    return out;
}

TEST(DropGathering, KeepsPiecesAndLengthsAndDoesNoWorse) {
    std::mt19937 random(34);
    int improved = 0;
    const auto draw = [&](std::uint64_t low, std::uint64_t high) { return std::uniform_int_distribution<std::uint64_t>(low, high)(random); };
    for (int run = 0; run < 300; ++run) {
        cutopt::StagedProblem problem;
        const std::uint64_t kinds = draw(1, 3);
        for (std::uint64_t k = 0; k < kinds; ++k) problem.kinds.push_back({draw(20, 40), std::nullopt});
        cutopt::OffcutWeight weight{draw(1, 8), 0, 0, 0, {}, {}};
        for (const cutopt::KindOfStock& kind : problem.kinds) weight.rooms.push_back(kind.capacity);
        for (auto i = draw(2, 5); i > 0; --i) {
            problem.items.push_back({draw(1, 19), draw(1, 4)});
            problem.forced.push_back(true);
            weight.sizes.push_back(problem.items.back().size);
        }
        const std::vector<std::uint64_t> none(problem.items.size(), 0);
        cutopt::OffcutWeight length = weight, count = weight;
        length.per_unit = 1;
        count.per_offcut = 1;
        problem.stages = {{std::vector<std::uint64_t>(kinds, 1), none, false},
                          {std::vector<std::uint64_t>(kinds, 0), none, true, length},
                          {std::vector<std::uint64_t>(kinds, 0), none, false, count}};
        // Each piece on a length of its own, of a kind drawn among those it fits.
        std::vector<cutopt::Cut> cuts;
        for (std::size_t i = 0; i < problem.items.size(); ++i) {
            for (std::uint64_t c = 0; c < problem.items[i].count; ++c) cuts.push_back({draw(0, kinds - 1), {{i, 1}}, 1});
        }
        cuts = cutopt::merged(std::move(cuts));
        const std::vector<cutopt::Cut> gathered = cutopt::gather_drops(problem, cuts, 2, cutopt::Deadline(1e9, 1e9));
        EXPECT_EQ(pieces_of(gathered), pieces_of(cuts)) << "run " << run;
        EXPECT_EQ(lengths_by_kind(gathered), lengths_by_kind(cuts)) << "run " << run;
        for (const cutopt::Cut& cut : gathered) {
            std::uint64_t load = 0;
            for (const cutopt::Piece& piece : cut.pieces) load += problem.items[piece.type].size * piece.copies;
            EXPECT_GT(load, 0u) << "run " << run;
            EXPECT_LE(load, problem.kinds[cut.stock].capacity) << "run " << run;
        }
        const auto kept = [&](const std::vector<cutopt::Cut>& plan) {
            return std::pair(cutopt::stage_value(problem.stages[1], plan), -static_cast<std::int64_t>(cutopt::stage_value(problem.stages[2], plan)));
        };
        EXPECT_GE(kept(gathered), kept(cuts)) << "run " << run;
        improved += kept(gathered) > kept(cuts) ? 1 : 0;
        EXPECT_EQ(cutopt::stage_value(problem.stages[0], gathered), cutopt::stage_value(problem.stages[0], cuts)) << "run " << run;
    }
    EXPECT_GT(improved, 10);  // one piece a length: only swaps between kinds gather drops
}

}  // namespace
