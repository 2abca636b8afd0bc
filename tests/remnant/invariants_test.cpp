/*
 * Property test that generates 500 random data files and feeds each through read_remnant_file,
 * expand_pieces, load_records and assign_pieces in that order. It then checks that every expanded
 * piece appears exactly once, either in a record or in the unplaced list. It also checks that
 * placed lengths, kerf and leftover drop add back up to the total remnant length. Jobs with more
 * remnants than max_items are skipped rather than planned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <variant>

#include "job_reader.h"
#include "plan.h"

namespace {

// A random data file: a kerf, up to 20 remnant lines and up to 10 piece lines, all positive.
std::string random_job(std::mt19937& random) {
    std::uniform_int_distribution<int> lines(1, 10);
    std::uniform_int_distribution<int> counts(1, 6);
    std::uniform_real_distribution<double> kerf(0.0, 0.5);
    std::uniform_real_distribution<double> remnant(0.5, 120.0);
    std::uniform_real_distribution<double> piece(0.1, 60.0);
    std::ostringstream text;
    text << kerf(random) << '\n';
    // Two draws of 1 to 10 give between 2 and 20 remnant lines.
    for (int i = lines(random) + lines(random); i > 0; --i) text << counts(random) << ',' << remnant(random) << ";\n";
    // The lone 0 line ends the remnant section, and piece lines follow it.
    text << "0\n";
    for (int i = lines(random); i > 0; --i) text << counts(random) << ',' << piece(random) << ";\n";
    return text.str();
}

TEST(RemnantInvariants, EveryPieceIsPlacedOnceOrReportedAndTheLengthsAddUp) {
    // A fixed seed makes a failing run repeatable from its printed text.
    std::mt19937 random(20261212);
    for (int run = 0; run < 500; ++run) {
        const std::string text = random_job(random);
        remnant::MemorySource source(text);
        const auto read = remnant::read_remnant_file(source);
        ASSERT_TRUE(std::holds_alternative<remnant::Job>(read)) << text;
        const auto& job = std::get<remnant::Job>(read);
        if (job.remnants.size() > remnant::max_items) continue;

        const auto pieces = remnant::expand_pieces(job);
        const auto plan = remnant::assign_pieces(pieces, remnant::load_records(job));
        std::vector<float> seen = plan.unplaced;
        double placed = 0.0;
        double kerf = 0.0;
        double drop = 0.0;
        for (const auto& record : plan.records) {
            seen.insert(seen.end(), record.pieces.begin(), record.pieces.end());
            // Each stored piece is split into its length less one kerf plus that kerf, so the two
            // sums together equal the stored piece lengths.
            for (const float p : record.pieces) placed += static_cast<double>(p) - job.kerf;
            kerf += static_cast<double>(record.pieces.size()) * job.kerf;
            drop += record.remaining;
            // Fits within the 0.001 tolerance may overdraw a record slightly, by at most 0.001 per
            // piece placed.
            EXPECT_GE(record.remaining, -0.001F * static_cast<float>(record.pieces.size())) << text;
        }
        // The comparison requires pieces from expand_pieces to be longest first, so seen is sorted
        // the same way.
        std::sort(seen.begin(), seen.end(), std::greater<>());
        EXPECT_EQ(seen, pieces) << text;
        const double total = job.total_remnant_length;
        // The bound is relative, 1e-5 of the total, to absorb single-precision rounding over many
        // additions.
        EXPECT_NEAR(placed + kerf + drop, total, total * 1e-5) << text;
    }
}

}  // namespace
