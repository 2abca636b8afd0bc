/*
 * Tests the tolerant float comparison fits_within and the best-fit walk in assign_pieces, plus
 * where load_records stops. Small helpers build records from bare lengths and report which record
 * took a single piece.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plan.h"

namespace {

using remnant::fits_within;
using remnant::RemnantRecord;

// The result is 0 when the values differ by no more than about 0.001, -1 when a is smaller beyond
// that, and 1 when larger. For example, 10 against 10.0011 gives -1, while 0 against 0.001 still
// gives 0.
TEST(FitsWithin, JudgesTheSinglePrecisionDifferenceAgainstTheTolerance) {
    struct Case {
        float a, b;
        int expected;
    };
    const Case cases[] = {
        {30.0F, 30.0F, 0},       {10.0F, 10.0009F, 0},   {10.0009F, 10.0F, 0},   {10.0F, 10.0011F, -1},
        {10.0011F, 10.0F, 1},    {10.0F, 9.9995F, 0},    {10.0F, 9.9988F, 1},    {9.998F, 9.9975F, 0},
        {0.0F, 0.001F, 0},       {0.0F, 0.0011F, -1},    {-5.0F, -10.0F, 1},     {1e30F, -1e30F, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(fits_within(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// Each record gets the given length in both float fields and no pieces, so its remaining room
// starts at the full length.
std::vector<RemnantRecord> with_remaining(std::initializer_list<float> lengths) {
    std::vector<RemnantRecord> records;
    for (const float length : lengths) records.push_back({length, length, {}});
    return records;
}

// Returns records.size() when no record took the piece.
std::size_t record_taking(float piece, std::initializer_list<float> remaining) {
    const auto plan = remnant::assign_pieces({piece}, with_remaining(remaining));
    for (std::size_t r = 0; r < plan.records.size(); ++r) {
        if (!plan.records[r].pieces.empty()) return r;
    }
    return plan.records.size();
}

// Because each candidate is compared only with the current best, tolerance is not transitive. For
// 10, 9.9995, 9.9988, the value 9.9995 ties with 10 so the best stays 10, and 9.9988 then beats
// 10, giving index 2. For 10, 9.998, 9.9975, the value 9.998 wins, then 9.9975 ties with it,
// giving index 1.
TEST(AssignPieces, BestFitWalkComparesWithTheCurrentBestOnly) {
    struct Case {
        float piece;
        std::initializer_list<float> remaining;
        std::size_t expected;
    };
    const Case cases[] = {
        {30.125F, {96.0F, 48.0F, 40.0F}, 2},        // walks on to the least room that holds it
        {5.0F, {10.0F, 9.9995F, 9.9988F}, 2},       // 9.9995 is within the tolerance of 10
        {5.0F, {10.0F, 9.998F, 9.9975F}, 1},        // 9.9975 is within the tolerance of 9.998
        {20.0F, {50.0F, 30.0F, 30.0F}, 1},          // of equal remnants the earlier one
        {30.0F, {30.0F}, 0},                        // an exact fit
        {10.0009F, {20.0F, 10.0F}, 1},              // too long by no more than the tolerance
        {60.0F, {50.0F, 40.0F}, 2},                 // fits nowhere
    };
    for (const auto& c : cases) EXPECT_EQ(record_taking(c.piece, c.remaining), c.expected) << c.piece;
}

// Pieces are taken in the order given. 60 and 70 do not fit, while 30 and 10 go in, leaving 50 -
// 30 - 10 = 10.
TEST(AssignPieces, UnplacedPiecesDoNotStopLaterOnes) {
    const auto plan = remnant::assign_pieces({60.0F, 30.0F, 70.0F, 10.0F}, with_remaining({50.0F}));
    EXPECT_EQ(plan.unplaced, (std::vector<float>{60.0F, 70.0F}));
    EXPECT_EQ(plan.records[0].pieces, (std::vector<float>{30.0F, 10.0F}));
    EXPECT_FLOAT_EQ(plan.records[0].remaining, 10.0F);
}

// -0.0F compares equal to zero, so it ends the list, while a negative nonzero remnant is still
// loaded as a record.
TEST(LoadRecords, ARemnantOfLengthZeroEndsTheRecords) {
    remnant::Job job;
    job.remnants = {50.0F, -0.0F, -5.0F};
    EXPECT_EQ(remnant::load_records(job).size(), 1U);
    job.remnants = {50.0F, -5.0F};
    EXPECT_EQ(remnant::load_records(job).size(), 2U);
}

}  // namespace
