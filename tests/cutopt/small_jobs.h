#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "solve/bin_packing.h"
#include "solve/model/master_lp.h"

namespace cutopt_test {

using cutopt::ItemType;
using cutopt::Pattern;

struct TestJob {
    std::uint64_t capacity = 0;
    std::vector<std::uint64_t> sizes;
    std::vector<ItemType> items;
    std::uint64_t total = 0;
    std::uint64_t lengths = 0;  // of a plan known to exist, where one is
};

// Pieces of the given sizes, grouped by size into item types.
inline std::vector<ItemType> item_types(const std::vector<std::uint64_t>& sizes) {
    std::map<std::uint64_t, std::uint64_t> counts;
    for (const auto size : sizes) ++counts[size];
    std::vector<ItemType> items;
    for (const auto& [size, count] : counts) items.push_back({size, count});
    return items;
}

inline TestJob job_of(std::uint64_t capacity, const std::vector<std::uint64_t>& sizes) {
    TestJob job;
    job.capacity = capacity;
    job.sizes = sizes;
    job.items = item_types(sizes);
    for (const auto size : sizes) job.total += size;
    return job;
}

inline TestJob random_job(std::mt19937& random) {
    const std::uint64_t capacity = std::uniform_int_distribution<std::uint64_t>(10, 40)(random);
    std::vector<std::uint64_t> sizes;
    for (int i = std::uniform_int_distribution<int>(1, 11)(random); i > 0; --i) {
        sizes.push_back(std::uniform_int_distribution<std::uint64_t>(capacity / 5, capacity * 2 / 3)(random));
    }
    return job_of(capacity, sizes);
}

// The linear relaxation's optimum, rounded up.
inline std::uint64_t rounded_relaxation(const std::vector<ItemType>& items, std::uint64_t capacity) {
    cutopt::MasterLp master(items, capacity);
    for (std::size_t i = 0; i < items.size(); ++i) master.add_pattern({{i, 1}});
    const auto solution = master.solve(cutopt::demands(items), cutopt::Deadline(60.0), 0.0);
    return static_cast<std::uint64_t>(std::ceil(solution.value - 1e-6));
}

// Small jobs of our own whose optimum lies a whole length above the rounded-up relaxation (found
// by a random search; the tests check the optimum by exhaustive search).
struct AboveRelaxation {
    std::uint64_t capacity;
    std::vector<std::uint64_t> sizes;
    std::uint64_t optimum;
};

inline const std::vector<AboveRelaxation> own_jobs_above_relaxation{
    {41, {22, 21, 20, 20, 16, 15, 15, 15, 13, 13, 13, 10, 9}, 6},
    {31, {7, 7, 10, 10, 10, 11, 11, 12, 12, 13, 15, 15, 15, 17, 17}, 7},
    {32, {7, 8, 9, 10, 11, 11, 12, 13, 13, 14, 16, 16, 16, 17, 18}, 7}};

// Stock of a few capacities in small counts, and pieces to fit them: small enough to try every
// assignment of pieces to stock lengths.
struct CountedJob {
    std::vector<std::uint64_t> capacities, counts, pieces;
    std::vector<std::uint64_t> bins;  // every stock length's capacity, one by one
    std::vector<ItemType> items;
};

inline CountedJob random_counted_job(std::mt19937& random, int kinds) {
    const auto draw = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    CountedJob job;
    for (int k = 0; k < kinds; ++k) {
        job.capacities.push_back(draw(8, 20));
        job.counts.push_back(draw(0, 2));
        job.bins.insert(job.bins.end(), job.counts.back(), job.capacities.back());
    }
    for (int p = static_cast<int>(draw(1, 7)); p > 0; --p) job.pieces.push_back(draw(2, 12));
    job.items = item_types(job.pieces);
    return job;
}

// Lengths of 1000 cut up at random, wasting nothing: a plan of that many lengths exists.
inline TestJob cut_up_at_random(std::mt19937& random) {
    TestJob job;
    job.capacity = 1000;
    job.lengths = std::uniform_int_distribution<std::uint64_t>(5, 25)(random);
    std::map<std::uint64_t, std::uint64_t> counts;
    for (std::uint64_t l = 0; l < job.lengths; ++l) {
        std::uint64_t left = job.capacity;
        while (left > 0) {
            const std::uint64_t size = left <= 400 ? left : std::uniform_int_distribution<std::uint64_t>(200, left - 200)(random);
            ++counts[size];
            left -= size;
        }
    }
    for (const auto& [size, count] : counts) job.items.push_back({size, count});
    job.total = job.lengths * job.capacity;
    return job;
}

// Every piece exactly once, no length over-filled, no more lengths than allowed.
inline void expect_plan_within(const TestJob& job, const std::vector<cutopt::Cut>& cuts, std::uint64_t lengths) {
    EXPECT_LE(cutopt::lengths_of(cuts), lengths);
    std::vector<std::uint64_t> cut(job.items.size(), 0);
    for (const cutopt::Cut& length : cuts) {
        std::uint64_t load = 0;
        for (const cutopt::Piece& piece : length.pieces) {
            load += piece.copies * job.items[piece.type].size;
            cut[piece.type] += piece.copies * length.times;
        }
        EXPECT_LE(load, job.capacity);
    }
    for (std::size_t i = 0; i < job.items.size(); ++i) EXPECT_EQ(cut[i], job.items[i].count);
}

// Every piece exactly once, no stock length over-filled, no kind used past its count.
inline void expect_cuts_within(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities,
                               const std::vector<std::uint64_t>& counts, const std::vector<cutopt::Cut>& cuts) {
    std::vector<std::uint64_t> cut(items.size(), 0), used(counts.size(), 0);
    for (const cutopt::Cut& c : cuts) {
        std::uint64_t load = 0;
        for (const cutopt::Piece& piece : c.pieces) {
            load += piece.copies * items[piece.type].size;
            cut[piece.type] += piece.copies * c.times;
        }
        EXPECT_LE(load, capacities[c.stock]);
        used[c.stock] += c.times;
    }
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(cut[i], items[i].count);
    for (std::size_t k = 0; k < counts.size(); ++k) EXPECT_LE(used[k], counts[k]);
}

}  // namespace cutopt_test
