// Plans against exhaustive search on small jobs with stock of several kinds (counted and to buy,
// at prices), and the invariants every plan keeps on many generated jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "brute_force.h"
#include "job/job_reader.h"
#include "job/material_job.h"
#include "plan_check.h"
#include "report/plan_figures.h"
#include "plan/engine.h"

namespace {

using cutopt::Job;
using cutopt::Plan;
using cutopt::Source;
using cutopt::StockKind;

// Pieces of one length merged, longest first, as the reader gives them.
void group_pieces(Job& job, const std::vector<std::uint64_t>& lengths) {
    std::map<std::uint64_t, std::uint64_t, std::greater<>> counts;
    for (const auto length : lengths) ++counts[length];
    for (const auto& [length, count] : counts) job.pieces.push_back({length, count});
}

// Pieces named by the job's names of their length, each name as often as the job gives it.
void expect_named(const Job& job, const Plan& plan) {
    if (job.named.empty()) return;
    std::vector<std::uint64_t> named(job.named.size(), 0);
    const auto count = [&](const cutopt::PieceRun& run, std::uint64_t times) {
        ASSERT_LT(run.name, job.named.size());
        EXPECT_EQ(job.named[run.name].length, run.length);
        named[run.name] += run.count * times;
    };
    for (const auto& cut : plan.cuts) {
        for (const auto& run : cut.pieces) count(run, cut.times);
    }
    for (const auto& run : plan.unplaced) count(run, 1);
    for (std::size_t n = 0; n < job.named.size(); ++n) EXPECT_EQ(named[n], job.named[n].count) << "name " << n;
}

// Every piece once on a stock length or left over; no stock length over-filled with the kerf
// counted; no counted kind cut more often than it is there; every objective within its bound,
// and proven only at it.
void expect_valid(const Job& job, const Plan& plan) {
    const auto fault = cutopt::plan_fault(job, plan);
    EXPECT_FALSE(fault) << *fault;
    std::map<std::uint64_t, std::uint64_t> seen;
    std::vector<std::uint64_t> used(job.stock.size(), 0);
    for (const auto& cut : plan.cuts) {
        ASSERT_LT(cut.kind, job.stock.size());
        EXPECT_GT(cut.times, 0U);
        std::uint64_t load = 0;
        for (const auto& run : cut.pieces) {
            load += run.count * (run.length + job.kerf);
            seen[run.length] += run.count * cut.times;
        }
        const std::uint64_t capacity = cutopt::capacity_of(job.stock[cut.kind], job.trim);
        EXPECT_LE(load, cutopt::room_of(job.stock[cut.kind], job));
        EXPECT_EQ(cutopt::drop_of(cut, job), load > capacity ? 0 : capacity - load);
        used[cut.kind] += cut.times;
    }
    for (const auto& run : plan.unplaced) seen[run.length] += run.count;
    expect_named(job, plan);
    std::map<std::uint64_t, std::uint64_t> wanted;
    for (const auto& group : job.pieces) wanted[group.length] += group.count;
    EXPECT_EQ(seen, wanted);
    for (std::size_t k = 0; k < job.stock.size(); ++k) {
        if (job.stock[k].available) {
            EXPECT_LE(used[k], *job.stock[k].available);
        }
    }
    for (const auto& o : plan.objectives) {
        EXPECT_TRUE(o.maximised ? o.value <= o.bound : o.value >= o.bound) << o.name;
        if (o.proven) {
            EXPECT_EQ(o.value, o.bound) << o.name;
        }
    }
}

// The purchase, the rack left whole and the yield add up from the plan's cuts.
void expect_lists_agree(const Job& job, const Plan& plan) {
    std::vector<std::uint64_t> used(job.stock.size(), 0);
    std::uint64_t cut_length = 0, placed = 0;
    for (const auto& cut : plan.cuts) {
        used[cut.kind] += cut.times;
        cut_length += job.stock[cut.kind].length * cut.times;
        for (const auto& run : cut.pieces) placed += run.length * run.count * cut.times;
    }
    std::vector<std::uint64_t> bought(job.stock.size(), 0);
    for (const auto& purchase : cutopt::purchases_of(plan, job)) {
        EXPECT_FALSE(job.stock[purchase.kind].available);
        EXPECT_EQ(purchase.cost, purchase.count * job.stock[purchase.kind].price);
        bought[purchase.kind] = purchase.count;
    }
    std::uint64_t left_whole = 0, in_rack = 0;
    for (const auto& unused : cutopt::unused_stock_of(plan, job)) left_whole += unused.count;
    for (std::size_t k = 0; k < job.stock.size(); ++k) {
        if (job.stock[k].available) {
            in_rack += *job.stock[k].available - used[k];
        } else {
            EXPECT_EQ(bought[k], used[k]);
        }
    }
    EXPECT_EQ(left_whole, in_rack);
    const cutopt::Yield yield = cutopt::yield_of(plan, job);
    EXPECT_EQ(yield.cut, cut_length);
    EXPECT_EQ(yield.placed, placed);
}

TEST(CutoptPlan, StandardLengthPlansAreValidAndOptimal) {
    std::mt19937 random(5);
    for (int run = 0; run < 150; ++run) {
        Job job;
        const std::uint64_t standard = std::uniform_int_distribution<std::uint64_t>(8, 20)(random) * 1000;
        job.stock.push_back({Source::standard, standard, std::nullopt, standard, false});
        job.kerf = std::uniform_int_distribution<std::uint64_t>(0, 2)(random) * 250;
        std::vector<std::uint64_t> lengths, sizes;
        for (int i = std::uniform_int_distribution<int>(0, 10)(random); i > 0; --i) {
            const std::uint64_t length = std::uniform_int_distribution<std::uint64_t>(1, 12)(random) * 1000;
            lengths.push_back(length);
            if (length <= standard) sizes.push_back(length + job.kerf);  // the last piece needs no kerf behind it
        }
        group_pieces(job, lengths);
        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        ASSERT_EQ(plan.objectives.size(), 1U);
        EXPECT_TRUE(plan.objectives[0].proven);
        EXPECT_EQ(plan.objectives[0].value, cutopt_test::fewest_bins(sizes, standard + job.kerf)) << "run " << run;
    }
}

// Every objective's optimum by exhaustive search: the jobs here are small enough for it.
cutopt_test::Objectives exhaustive(const Job& job) {
    const auto best = cutopt_test::ExactOptimum::of(job, 12);
    EXPECT_TRUE(best.has_value());
    return best.value_or(cutopt_test::Objectives{});
}

template <typename Random>
std::uint64_t between(Random& random, std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
}

// Remnants of lengths drawn from `lengths`, 1 to `most` of each, as a reader gives them: one kind
// a length, longest first.
void add_remnants(Job& job, std::mt19937& random, std::uint64_t kinds, std::pair<std::uint64_t, std::uint64_t> lengths,
                  std::uint64_t most) {
    for (std::uint64_t r = 0; r < kinds; ++r) {
        job.stock.push_back({Source::remnant, between(random, lengths.first, lengths.second), between(random, 1, most), 0, false});
    }
    std::sort(job.stock.begin(), job.stock.end(), [](auto& a, auto& b) { return a.length > b.length; });
    job.stock.erase(std::unique(job.stock.begin(), job.stock.end(), [](auto& a, auto& b) { return a.length == b.length; }),
                    job.stock.end());
}

// Small jobs with remnants (some alike), up to two kinds to buy at prices of their own or their
// length, and kerf.
Job small_job(std::mt19937& random, int run) {
    Job job;
    job.remnants = run % 4 != 3;
    job.kerf = between(random, 0, 1) * 500;
    if (job.remnants) {
        std::map<std::uint64_t, std::uint64_t, std::greater<>> remnants;
        for (int r = static_cast<int>(between(random, 0, 3)); r > 0; --r) ++remnants[between(random, 3, 12) * 1000];
        for (const auto& [length, count] : remnants) job.stock.push_back({Source::remnant, length, count, 0, false});
    } else {
        const std::uint64_t standard = between(random, 6, 15) * 1000;
        job.stock.push_back({Source::standard, standard, std::nullopt, standard, false});
    }
    const int buys = job.remnants ? run % 3 : 1;
    for (int b = 0; b < buys; ++b) {
        const std::uint64_t length = between(random, 6, 15) * 1000;
        const bool priced = between(random, 0, 1) == 1;
        job.stock.push_back({Source::bought, length, std::nullopt, priced ? between(random, 1, 20) * 1000 : length, priced});
    }
    const int most = static_cast<int>(job.stock.size() > 2 ? 3 : 5);
    std::vector<std::uint64_t> lengths;
    for (int i = static_cast<int>(between(random, 0, static_cast<std::uint64_t>(most))); i > 0; --i) {
        lengths.push_back(between(random, 1, 16) * 1000);
    }
    group_pieces(job, lengths);
    return job;
}

TEST(CutoptPlan, PlansWithStockOfSeveralKindsAreValidAndOptimal) {
    std::mt19937 random(9);
    for (int run = 0; run < 200; ++run) {
        const Job job = small_job(random, run);
        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        const cutopt_test::Objectives best = exhaustive(job);
        std::size_t o = 0;
        const bool to_buy = std::any_of(job.stock.begin(), job.stock.end(), [](const StockKind& k) { return !k.available; });
        if (to_buy) {
            EXPECT_EQ(plan.objectives[o++].value, best.price) << "run " << run;
        }
        if (job.remnants) {
            EXPECT_EQ(plan.objectives[o++].value, best.placed) << "run " << run;
            EXPECT_EQ(plan.objectives[o++].value, best.remnant_cut) << "run " << run;
        }
        EXPECT_EQ(plan.objectives.size(), o);
        EXPECT_TRUE(plan.proven()) << "run " << run;
    }
}

// The same small jobs with trimmed ends and offcuts kept: the objectives before the offcuts are optimal; the offcuts' bounds hold against the best plan
// alike in them, and a proof is claimed only at it.
TEST(CutoptPlan, TrimmedEndsAndKeptOffcutsKeepEveryBoundHonest) {
    std::mt19937 random(31);
    int kept_best = 0, runs = 0;
    for (int run = 0; run < 300; ++run) {
        Job job = small_job(random, run);
        job.trim = between(random, 0, 2) * 250;
        if (run % 5 == 4) job.kerf = between(random, 2, 8) * 1000;  // a saw that eats most of a length
        const Plan without_keep = cutopt::make_plan(job, 10.0);
        if (run % 3 != 2) job.keep = between(random, 1, 6) * 500;
        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        const auto unplaced = [](const Plan& p) {
            std::uint64_t count = 0;
            for (const auto& r : p.unplaced) count += r.count;
            return count;
        };
        EXPECT_EQ(unplaced(plan), unplaced(without_keep)) << "run " << run;
        const cutopt_test::Objectives best = exhaustive(job);
        std::vector<std::uint64_t> wanted;
        if (std::any_of(job.stock.begin(), job.stock.end(), [](const StockKind& k) { return !k.available; })) {
            wanted.push_back(best.price);
        }
        if (job.remnants) {
            wanted.push_back(best.placed);
            wanted.push_back(best.remnant_cut);
        }
        ASSERT_EQ(plan.objectives.size(), wanted.size() + (job.keep ? 2 : 0)) << "run " << run;
        for (std::size_t o = 0; o < wanted.size(); ++o) {
            EXPECT_EQ(plan.objectives[o].value, wanted[o]) << "run " << run << ", " << plan.objectives[o].name;
            EXPECT_TRUE(plan.objectives[o].proven) << "run " << run << ", " << plan.objectives[o].name;
        }
        if (!job.keep) continue;
        const auto& kept = plan.objectives[wanted.size()];
        const auto& offcuts = plan.objectives[wanted.size() + 1];
        EXPECT_LE(kept.value, best.kept) << "run " << run;
        EXPECT_GE(kept.bound, best.kept) << "run " << run;
        if (kept.value == best.kept) {
            EXPECT_GE(offcuts.value, best.offcuts) << "run " << run;
            EXPECT_LE(offcuts.bound, best.offcuts) << "run " << run;
            ++kept_best;
        }
        ++runs;
    }
    // A heuristic gathers the offcuts; on jobs this small it should nearly always find the best.
    EXPECT_GE(kept_best * 10, runs * 9) << kept_best << " of " << runs;
}

// Larger jobs of every shape under a short limit, with named pieces: whatever the solver reaches,
// the plan is whole.
TEST(CutoptPlan, GeneratedJobsKeepTheInvariants) {
    std::mt19937 random(21);
    for (int run = 0; run < 40; ++run) {
        Job job;
        job.remnants = run % 2 == 0;
        job.kerf = between(random, 0, 3) * 125;
        if (job.remnants) {
            add_remnants(job, random, between(random, 1, 30), {2000, 12000}, 3);
        } else {
            job.stock.push_back({Source::standard, 6000, std::nullopt, 6000, false});
        }
        for (int b = static_cast<int>(between(random, 0, 2)); b > 0; --b) {
            const std::uint64_t length = between(random, 4000, 9000);
            job.stock.push_back({Source::bought, length, std::nullopt, between(random, 1000, 9000), true});
        }
        std::vector<std::uint64_t> lengths;
        for (int i = static_cast<int>(between(random, 1, 40)); i > 0; --i) {
            const std::uint64_t length = between(random, 0, 7000);
            for (auto n = between(random, 1, run % 5 == 0 ? 2000 : 6); n > 0; --n) lengths.push_back(length);
        }
        group_pieces(job, lengths);
        // Every length under one to three names, and some jobs trimmed and keeping offcuts.
        for (const auto& group : job.pieces) {
            std::uint64_t left = group.count;
            for (int n = 0; left > 0; ++n) {
                const std::uint64_t count = n == 2 ? left : between(random, 0, left);
                job.named.push_back({group.length, count});
                left -= count;
            }
        }
        std::shuffle(job.named.begin(), job.named.end(), random);
        if (run % 3 == 1) {
            job.trim = between(random, 0, 200);
            job.keep = between(random, 100, 3000);
        }
        const Plan plan = cutopt::make_plan(job, 0.5);
        expect_valid(job, plan);
        expect_lists_agree(job, plan);
    }
}

// A rack of 30 offcuts and 40 piece types with lengths of 100 to buy, one whose last objective
// (the remnant length cut) needs a count vector decided that neither the relaxation over all
// patterns nor the listed searches settle. The limit is generous: the proof, not its speed, is
// what is tested here.
TEST(CutoptPlan, ARackWithLengthsToBuyIsProvenInFull) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("cutopt-rack-" + std::to_string(::getpid()) + ".dat");
    {
        std::ofstream out(file);
        out << "0.125\n";
        for (const char* remnant : {"21", "56.4", "70.2", "69.9", "69.6", "20.7", "33.3", "51.6", "34.2", "21.3",
                                    "41.8", "107.8", "61.8", "33.7", "44.8", "33.8", "28.4", "59.6", "54.5", "69.5",
                                    "36.6", "51.6", "107.9", "57.4", "115.1", "93.5", "23.8", "116.8", "89.9", "90.2"}) {
            out << "1," << remnant << '\n';
        }
        out << "0\n";
        for (const char* piece : {"4,12.4", "6,12.4", "5,57.3", "4,35.4", "5,56.9", "3,39.6", "5,36.1", "5,40.2",
                                  "3,47.1", "6,25.6", "5,50.9", "6,10.7", "2,9.3", "4,8.7", "6,32", "4,16.5",
                                  "6,55.9", "6,59", "2,41.8", "2,37", "6,48.7", "6,7.5", "5,36.9", "3,9.1",
                                  "3,13.8", "4,28.9", "3,37.7", "3,12.7", "3,54.5", "6,58.9", "2,56.2", "5,26.6",
                                  "5,20.9", "6,22.4", "1,59.3", "4,7.3", "4,14.3", "3,20.4", "1,27.2", "1,42.1"}) {
            out << piece << '\n';
        }
    }
    cutopt::Options options;
    options.remnants = true;
    options.buys.push_back({100'000, std::nullopt});
    options.file = file.string();
    const auto read = cutopt::read_job(options);
    std::filesystem::remove(file);
    ASSERT_TRUE(std::holds_alternative<Job>(read));
    const Job& job = std::get<Job>(read);
    const Plan plan = cutopt::make_plan(job, 120.0);
    expect_valid(job, plan);
    ASSERT_EQ(plan.objectives.size(), 3U);
    for (const auto& o : plan.objectives) EXPECT_TRUE(o.proven) << o.name << " " << o.value << " bound " << o.bound;
}

}  // namespace

namespace {

// Stock too long for the planner's tables (remnants of 3,000 to 9,000 at three decimals) and a
// kerf of 958.351: whatever the search reaches, no piece is left over that still fits the room a
// cut leaves or a counted length not cut.
TEST(CutoptPlan, NoPieceLeftOverThatFits) {
    std::mt19937 random(26);
    for (int run = 0; run < 100; ++run) {
        Job job;
        job.remnants = true;
        job.kerf = 958'351;
        add_remnants(job, random, between(random, 1, 4), {3'000'000, 9'000'000}, 3);
        std::vector<std::uint64_t> lengths;
        for (int p = static_cast<int>(between(random, 1, 8)); p > 0; --p) {
            const std::uint64_t length = between(random, 1'000, 4'000'000);
            for (auto n = between(random, 1, 3); n > 0; --n) lengths.push_back(length);
        }
        group_pieces(job, lengths);
        const Plan plan = cutopt::make_plan(job, 1.0);
        expect_valid(job, plan);
        std::vector<std::uint64_t> unused;
        for (const auto& kind : job.stock) unused.push_back(*kind.available);
        std::uint64_t most_room = 0;
        for (const auto& cut : plan.cuts) {
            unused[cut.kind] -= cut.times;
            most_room = std::max(most_room, cutopt::drop_of(cut, job));
        }
        for (std::size_t k = 0; k < job.stock.size(); ++k) {
            if (unused[k] > 0) most_room = std::max(most_room, job.stock[k].length);
        }
        for (const auto& left : plan.unplaced) EXPECT_GT(left.length + job.kerf, most_room) << "run " << run;
    }
}

}  // namespace

namespace {

// Jobs of two materials (racks, lengths to buy, pieces of each, and a material with no stock now
// and then): every piece is cut from stock of its own material, and each material's objectives
// are those of planning that material alone.
TEST(CutoptPlan, EachMaterialPlansAsAJobOfItsOwn) {
    std::mt19937 random(44);
    for (int run = 0; run < 60; ++run) {
        Job job;
        job.csv = true;
        job.materials = {"oak", "pine"};
        job.kerf = between(random, 0, 1) * 250;
        for (std::size_t m = 0; m < 2; ++m) {
            if (run % 7 == 6 && m == 1) continue;  // pine has no stock
            for (int r = static_cast<int>(between(random, 0, 2)); r > 0; --r) {
                job.stock.push_back({Source::remnant, between(random, 3, 12) * 1000, between(random, 1, 2), 0, false, m});
            }
            if (between(random, 0, 1) == 1) {
                const std::uint64_t length = between(random, 6, 15) * 1000;
                job.stock.push_back({Source::bought, length, std::nullopt, length, false, m});
            }
        }
        std::sort(job.stock.begin(), job.stock.end(), [](const StockKind& a, const StockKind& b) {
            return a.available.has_value() != b.available.has_value() ? a.available.has_value() : a.length > b.length;
        });
        for (int p = static_cast<int>(between(random, 1, 6)); p > 0; --p) {
            const std::size_t material = between(random, 0, 1);
            job.named.push_back({between(random, 1, 10) * 1000, between(random, 1, 2), material});
        }
        std::map<std::uint64_t, std::uint64_t, std::greater<>> lengths;
        for (const auto& named : job.named) lengths[named.length] += named.count;
        for (const auto& [length, count] : lengths) job.pieces.push_back({length, count});
        job.remnants = std::any_of(job.stock.begin(), job.stock.end(), [](const StockKind& k) { return k.available.has_value(); });

        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        for (std::size_t m = 0; m < 2; ++m) {
            const cutopt::MaterialJob part = cutopt::material_job(job, m);
            const Plan alone = cutopt::make_plan(part.job, 10.0);
            std::vector<std::pair<std::string, std::uint64_t>> together, apart;
            for (const auto& o : plan.objectives) {
                if (o.material == m) together.emplace_back(o.name, o.value);
            }
            for (const auto& o : alone.objectives) apart.emplace_back(o.name, o.value);
            EXPECT_EQ(together, apart) << "run " << run << ", material " << m;
        }
    }
}

}  // namespace

namespace {

// "not proven within the time limit" only where the limit stopped the search: a job whose proof
// needs more than a ten-thousandth of a second says so; one whose methods give up long before the
// limit (stock too long for the tables) says only "not proven".
TEST(CutoptPlan, LabelsSayWhetherTheLimitStoppedTheSearch) {
    Job hard;
    hard.stock.push_back({Source::standard, 41, std::nullopt, 41, false});
    group_pieces(hard, {22, 21, 20, 20, 16, 15, 15, 15, 13, 13, 13, 10, 9});
    const Plan stopped = cutopt::make_plan(hard, 1e-4);
    ASSERT_EQ(stopped.objectives.size(), 1U);
    if (!stopped.objectives[0].proven) {
        EXPECT_TRUE(stopped.objectives[0].limit_reached);
    }
    EXPECT_FALSE(cutopt::make_plan(hard, 10.0).objectives[0].limit_reached);

    Job long_stock;
    long_stock.remnants = true;
    long_stock.kerf = 958'351;
    for (const std::uint64_t length : {5'386'784, 3'830'975, 3'829'705}) {
        long_stock.stock.push_back({Source::remnant, length, 3, 0, false});
    }
    group_pieces(long_stock, {3'730'625, 3'730'625, 3'405'319, 3'405'319, 1'001'629, 1'001'629, 686'899, 98'610, 76'625, 44'455});
    const auto start = std::chrono::steady_clock::now();
    const Plan gave_up = cutopt::make_plan(long_stock, 30.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& o : gave_up.objectives) {
        if (!o.proven && seconds < 20.0) {
            EXPECT_FALSE(o.limit_reached) << o.name;
        }
    }
}

}  // namespace

namespace {

// Stock too long for a table over its loads (4,000 to 12,000 units at three decimals) with kerf:
// the search without a table prices it, and every bound holds against exhaustive search.
TEST(CutoptPlan, LongStockAtThreeDecimalsKeepsItsBoundsHonest) {
    std::mt19937 random(52);
    int proven = 0;
    for (int run = 0; run < 120; ++run) {
        Job job;
        job.remnants = true;
        job.kerf = run % 3 == 0 ? 0 : 3175;
        add_remnants(job, random, between(random, 1, 3), {4'000'000, 12'000'000}, 2);
        if (run % 4 == 1) {
            const std::uint64_t length = between(random, 5'000'000, 9'000'000);
            job.stock.push_back({Source::bought, length, std::nullopt, between(random, 1'000, 9'000'000), true});
        }
        std::vector<std::uint64_t> lengths;
        for (int p = static_cast<int>(between(random, 1, 5)); p > 0; --p) lengths.push_back(between(random, 500'000, 6'000'000));
        group_pieces(job, lengths);
        const Plan plan = cutopt::make_plan(job, 10.0);
        expect_valid(job, plan);
        const cutopt_test::Objectives best = exhaustive(job);
        std::vector<std::uint64_t> optimum;
        if (run % 4 == 1) optimum.push_back(best.price);
        optimum.push_back(best.placed);
        optimum.push_back(best.remnant_cut);
        ASSERT_EQ(plan.objectives.size(), optimum.size());
        for (std::size_t o = 0; o < optimum.size(); ++o) {
            const auto& objective = plan.objectives[o];
            if (objective.maximised) {
                EXPECT_GE(objective.bound, optimum[o]) << "run " << run << ", " << objective.name;
            } else {
                EXPECT_LE(objective.bound, optimum[o]) << "run " << run << ", " << objective.name;
            }
            if (!objective.proven) break;  // later bounds hold only with this one at its optimum
            EXPECT_EQ(objective.value, optimum[o]) << "run " << run << ", " << objective.name;
        }
        proven += plan.proven() ? 1 : 0;
    }
    EXPECT_GE(proven, 100) << proven << " of 120 proven";
}

}  // namespace
