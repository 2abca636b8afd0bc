/*
 * Checks how text becomes lengths in thousandths of a unit. scan_length is run over a table of
 * inputs, read_cut_file over a reader whose second chunk fails, and a small in-memory file whose
 * pieces must keep file order.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "cut_file.h"
#include "thousandths.h"

namespace {

using sawplan::LengthError;

TEST(ScanLength, TruncatesTheExactDecimalValueToThousandths) {
    struct Case {
        const char* text;
        std::uint32_t thousandths;
        LengthError error;
    };
    // 2.3 gives 2300 and 12.3456 gives 12345, so digits are cut from the written decimal rather
    // than from a rounded binary value. Leading blanks and a plus sign are accepted, and reading
    // stops where the number cannot continue: 0x10 reads as 0 and a bare e is ignored. The largest
    // accepted value, 4294967.295, is the largest 32-bit count, and every error case expects 0.
    const Case cases[] = {
        {"0.512", 512, LengthError::none},        {"0.001", 1, LengthError::none},
        {"12.3456", 12345, LengthError::none},    {"0.0004", 0, LengthError::none},
        {"2.3", 2300, LengthError::none},         {"12.5", 12500, LengthError::none},
        {" \t+1.5e0 units", 1500, LengthError::none}, {"15E-1", 1500, LengthError::none},
        {"1e", 1000, LengthError::none},          {"5.", 5000, LengthError::none},
        {".25", 250, LengthError::none},          {"-0", 0, LengthError::none},
        {"-0.000e5", 0, LengthError::none},       {"0e999999999999", 0, LengthError::none},
        {"1e-999999999999", 0, LengthError::none},{"0x10", 0, LengthError::none},
        {"4294967.295", 4294967295U, LengthError::none}, {"000004294967.2959", 4294967295U, LengthError::none},
        {"4294967.296", 0, LengthError::too_large}, {"1e10", 0, LengthError::too_large},
        {"99999999999999999999", 0, LengthError::too_large},
        {"-0.0004", 0, LengthError::negative},    {"-1", 0, LengthError::negative},
        {"inf", 0, LengthError::no_number},       {"nan", 0, LengthError::no_number},
        {"", 0, LengthError::no_number},          {".e5", 0, LengthError::no_number},
        {"- 5", 0, LengthError::no_number},
    };
    for (const auto& c : cases) {
        const auto scan = sawplan::scan_length(c.text);
        EXPECT_EQ(scan.error, c.error) << c.text;
        EXPECT_EQ(scan.thousandths, c.thousandths) << c.text;
    }
}

TEST(ReadCutFile, AFailedReadMidwayIsAFatalMessage) {
    bool given = false;
    // The first call hands over one byte and the second reports failure, so the read fails after
    // data has already arrived.
    sawplan::ReadChunk failing = [&given](char* buffer, std::size_t) -> std::optional<std::size_t> {
        if (given) return std::nullopt;
        given = true;
        buffer[0] = '9';
        return 1;
    };
    const auto read = sawplan::read_cut_file(failing, "job.dat");
    ASSERT_TRUE(std::holds_alternative<sawplan::Fatal>(read));
    EXPECT_EQ(std::get<sawplan::Fatal>(read).text, "NOINPUT : Couldn't read input file \"job.dat\"\n");
}

TEST(ReadCutFile, PiecesComeOutInFileOrderCountTimes) {
    // Every line after the first is count,length: two of 1, none of 5 and one of 3.5.
    const auto read = sawplan::read_cut_file(sawplan::memory_data_file("10\n2,1\n0,5\n1,3.5\n"), "job.dat");
    ASSERT_TRUE(std::holds_alternative<sawplan::Job>(read));
    const auto& job = std::get<sawplan::Job>(read);
    EXPECT_EQ(job.standard_length, 10000U);
    EXPECT_EQ(job.pieces, (std::vector<std::uint32_t>{1000, 1000, 3500}));
}

}  // namespace
