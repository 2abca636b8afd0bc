/*
 * Covers number parsing in leading_number, how read_remnant_file orders lines and accumulates
 * totals, and what remnant_run prints and sounds when the source is missing or fails partway. Data
 * files hold a kerf line, count,length remnant lines up to a 0 line, then piece lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <variant>

#include "decimal_field.h"
#include "job_reader.h"
#include "run.h"

namespace {

// Leading blanks are skipped and the exponent may be marked by e, E, d or D. Parsing stops at the
// first character that cannot continue the number, so "12,5" gives 12 and "1e" gives 1. No digits,
// hex, inf, nan and underflow all give 0.
TEST(LeadingNumber, ReadsTheDecimalPrefixOnly) {
    struct Case {
        const char* field;
        double value;
    };
    const Case cases[] = {
        {"96", 96.0},       {" \t12.5;", 12.5},   {"1.25d-1", 0.125},  {"1.25D+1", 12.5},   {"4.8E1", 48.0},
        {"-.5", -0.5},      {"+3e0", 3.0},        {"5.", 5.0},         {"1e", 1.0},         {"2e+x", 2.0},
        {"0x10", 0.0},      {"inf", 0.0},         {"nan", 0.0},        {"", 0.0},           {"abc", 0.0},
        {".", 0.0},         {"-", 0.0},           {"1e-400", 0.0},     {"12,5", 12.0},
    };
    for (const auto& c : cases) EXPECT_EQ(remnant::leading_number(c.field), c.value) << c.field;
    EXPECT_EQ(remnant::leading_number("1e400"), HUGE_VAL);
    EXPECT_EQ(remnant::leading_number("-1e99999999999999999999"), -HUGE_VAL);
    // The exponent is applied to the whole value, so 1e-9 times 1e400 still overflows to HUGE_VAL.
    EXPECT_EQ(remnant::leading_number("0.000000001e400"), HUGE_VAL);
}

// If the read yields no Job, the expectation fails and std::get then throws
// std::bad_variant_access.
remnant::Job read_ok(const std::string& text) {
    remnant::MemorySource source(text);
    auto result = remnant::read_remnant_file(source);
    EXPECT_TRUE(std::holds_alternative<remnant::Job>(result));
    return std::get<remnant::Job>(result);
}

// Pieces are also sorted longest first and stably. The count-2 piece of 30 comes first, then the
// two pieces of 10 in file order with counts 1 and 3.
TEST(ReadRemnantFile, SortsLongestFirstKeepingFileOrderOfEqualLengths) {
    const auto job = read_ok("0\n1,40\n1,96\n1,40.5\n0\n1,10\n2,30\n3,10\n");
    EXPECT_EQ(job.remnants, (std::vector<float>{96.0F, 40.5F, 40.0F}));
    ASSERT_EQ(job.pieces.size(), 3U);
    EXPECT_EQ(job.pieces[0].count, 2);
    EXPECT_EQ(job.pieces[1].count, 1);
    EXPECT_EQ(job.pieces[2].count, 3);
    EXPECT_EQ(job.total_piece_count, 6);
}

// The line with count -2 adds nothing to the remnants or the total length, but 96 still becomes
// the largest remnant.
TEST(ReadRemnantFile, NegativeCountRaisesTheLargestRemnantOnly) {
    const auto job = read_ok("0\n1,40\n-2,96\n0\n");
    EXPECT_EQ(job.remnants, (std::vector<float>{40.0F}));
    EXPECT_EQ(job.largest_remnant, 96.0F);
    EXPECT_EQ(job.total_remnant_length, 40.0F);
}

// Each addition is made in long double and rounded back to float. The kerf total adds one kerf of
// 0.1 to each of the three pieces.
TEST(ReadRemnantFile, TotalsAreRoundedToSinglePrecisionWhenStored) {
    const auto job = read_ok("0.1\n3,0.1\n0\n3,0.1\n");
    float total = 0.0F;
    for (int i = 0; i < 3; ++i) total = static_cast<float>(static_cast<long double>(total) + 0.1F);
    EXPECT_EQ(job.total_remnant_length, total);
    EXPECT_EQ(job.total_required_length, static_cast<float>(3.0L * 0.1F));
    EXPECT_EQ(job.total_with_kerf, static_cast<float>(3.0L * (static_cast<long double>(0.1F) + 0.1F)));
}

// 3 × 32767 = 98301 does not fit in 16 bits, so the count must be held in a wider type.
TEST(ReadRemnantFile, PieceCountsAreKeptWide) {
    std::string text = "0\n1,1e9\n0\n";
    for (int i = 0; i < 3; ++i) text += "32767,1\n";
    EXPECT_EQ(read_ok(text).total_piece_count, 3 * 32767);
}

// Gives its bytes, then fails, as a file whose disk goes away midway would.
class FailingSource final : public remnant::ByteSource {
public:
    // The first call copies 7 bytes into the buffer and assumes it has room for them, and any
    // later call reports failure with nullopt.
    std::optional<std::size_t> read(std::span<char> buffer) override {
        if (given_) return std::nullopt;
        given_ = true;
        const std::string text = "0\n1,50\n";
        std::copy(text.begin(), text.end(), buffer.begin());
        return text.size();
    }

private:
    bool given_ = false;
};

// The header is printed before reading, so a failure after partial data still leaves it, followed
// by the error line, one tone and exit status 1.
TEST(RemnantRun, AReadFailureMidwayIsAFatalStop) {
    FailingSource source;
    std::ostringstream out;
    const auto outcome = remnant::remnant_run(&source, out);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.tones, 1);
    EXPECT_EQ(out.str(), "REMNANT CUTTING LIST\n\nERROR READING DATA FILE: REMNANT.DAT\n");
}

// A null source stands for an unopenable file and sounds two tones, not the single tone of a
// failed read.
TEST(RemnantRun, AFileThatCannotBeOpenedSoundsTwoTones) {
    std::ostringstream out;
    const auto outcome = remnant::remnant_run(nullptr, out);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.tones, 2);
}

}  // namespace
