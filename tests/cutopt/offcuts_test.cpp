// Gathering offcuts re-cuts a plan's stock lengths in pairs: whatever plan it is given, optimal or
// spread thin, it keeps every stock length it was given with a piece on it, and every piece.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "plan_check.h"
#include "solve/problem/deadline.h"
#include "plan/offcuts.h"

namespace {

using cutopt::Job;
using cutopt::Plan;
using cutopt::Source;

std::uint64_t between(std::mt19937& random, std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
}

// Stock lengths used, by kind, and pieces placed, by length.
std::pair<std::map<std::size_t, std::uint64_t>, std::map<std::uint64_t, std::uint64_t>> used(const Plan& plan) {
    std::map<std::size_t, std::uint64_t> lengths;
    std::map<std::uint64_t, std::uint64_t> pieces;
    for (const auto& cut : plan.cuts) {
        lengths[cut.kind] += cut.times;
        for (const auto& run : cut.pieces) pieces[run.length] += run.count * cut.times;
    }
    return {lengths, pieces};
}

// Every piece on a stock length of its own, the plan a short time limit can leave: two lengths
// that could be one are where the offcuts' step once emptied a length.
TEST(CutoptOffcuts, KeepEveryStockLengthAndPiece) {
    std::mt19937 random(17);
    for (int run = 0; run < 300; ++run) {
        Job job;
        job.remnants = run % 2 == 0;
        job.kerf = run % 5 == 4 ? between(random, 1, 4) * 1000 : between(random, 0, 1) * 125;
        job.trim = between(random, 0, 2) * 250;
        job.keep = between(random, 1, 8) * 250;
        const std::uint64_t stock = between(random, 8, 20) * 1000;
        job.stock.push_back({job.remnants ? Source::remnant : Source::bought, stock, std::nullopt, stock, false});
        if (job.remnants) job.stock.front().available = 12;
        Plan plan;
        const std::uint64_t room = cutopt::room_of(job.stock.front(), job);
        for (int p = static_cast<int>(between(random, 2, 8)); p > 0; --p) {
            const std::uint64_t length = between(random, 0, 6) * 500;
            if (length + job.kerf == 0 || length + job.kerf > room) continue;
            job.pieces.push_back({length, 1});
            plan.cuts.push_back({0, 1, {{length, 1}}});
        }
        const auto before = used(plan);
        cutopt::gather_offcuts(job, plan, cutopt::Deadline(10.0));
        EXPECT_EQ(used(plan), before) << "run " << run;
        const auto fault = cutopt::plan_fault(job, plan);
        EXPECT_FALSE(fault) << "run " << run << ": " << *fault;
    }
}

}  // namespace
