/*
 * Runs cutopt_run in process on argument lists and checks its exit status, the start of what it
 * writes to standard output and the whole of what it writes to standard error. SetUpTestSuite
 * writes the data files once per suite into the working folder through write_whole, and the
 * parameterised cases name them by path. Usage errors end in status 2 with try_help appended,
 * unreadable or rejected data and unwritable output end in 1, and a run that plans exits 0 even
 * when it warns. A separate test writes files whose names hold odd bytes and checks that the SVG
 * and HTML output carry the replacement character in their place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "run.h"

namespace {

// One run of the command: its arguments, the exit status it must return and what it must print.
struct CommandCase {
    std::vector<std::string> arguments;
    int status;
    // Only a prefix is compared, so a case pins the header of the plan without depending on the
    // rest of the plan.
    std::string out;  // what standard output starts with
    // Compared whole, so any extra warning or a changed wording fails the case.
    std::string err;  // standard error, whole
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is shown by its
// arguments rather than as raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    for (const auto& a : c.arguments) *os << a << ' ';
}

// ctest runs every case in a process of its own, several at once in the same folder: a data
// file is written under a name of this process and then renamed over the one the cases read,
// so that no case reads one half written.
void write_whole(const std::string& name, const std::string& text) {
    // The process id keeps the temporary name apart from the one that another concurrent ctest
    // process writes for the same file.
    const std::string partial = name + "." + std::to_string(::getpid());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the rename sees the file.
    std::ofstream(partial) << text;
    // std::filesystem::rename replaces an existing target, so a reader sees either the old whole
    // file or the new whole file.
    std::filesystem::rename(partial, name);
}

class CutoptCommandLine : public ::testing::TestWithParam<CommandCase> {
protected:
    // Runs once before the first case of the suite in each process, and the files are left in
    // place afterwards; several cases share cutopt-good.dat and cutopt-ten.dat.
    static void SetUpTestSuite() {
        write_whole("cutopt-bad-piece.dat", "10\n1,5\n1 ,3\n");
        write_whole("cutopt-bad-remnant.dat", "0.125\n2,96\n5,\n");
        write_whole("cutopt-good.dat", "10\n1,8\n1,6\n1,3\n1,1\n");
        write_whole("cutopt-\xff.dat", "10\n1,8\n");
        write_whole("cutopt-indented.dat", "30\n  6,12\n\t; a comment\n3,2.5\n");
        write_whole("cutopt-typo.dat", "30\n4,24OO\n");
        // Fifteen indented data lines make the warnings overflow their limit, which the
        // many-indented case below counts.
        std::string indented = "30\n";
        for (int line = 0; line < 15; ++line) indented += " 1,2\n";
        write_whole("cutopt-many-indented.dat", indented);
        write_whole("cutopt-units.csv", "kind,name,count,length\npiece,a,2,600\npiece,b,1,500\nstock,,unlimited,6\n");
        write_whole("cutopt-not-placed.csv", "kind,name,count,length\npiece,a,2,6\npiece,b,3,9\nstock,,2,7\n");
        write_whole("cutopt-c1.csv", "kind,name,count,length,price\npiece,ok,1,2,\npiece,bad\xc2\x85name,1,1,\nstock,,unlimited,6,\n");
        write_whole("cutopt-remnant-range.dat", "0.125\n1,50\n2,1e39\n0\n1,2\n");
        write_whole("cutopt-piece-range.dat", "0.125\n1,50\n0\n1,2\n;\n3,-1\n");
        write_whole("cutopt-ten.dat", "10\n1,8\n");
        // Counts in the billions at a price just under the length bound push the total past the
        // 2^62 thousandths cap named in the expected message.
        write_whole("cutopt-dear.csv", "kind,name,count,length,price\npiece,a,4000000000,3000,\npiece,b,1000000000,3000.5,\n"
                                       "stock,,unlimited,4000,4294967.295\n");
        // 4294967.295 is 2^32 − 1 thousandths, and 2^32 − 1 such lengths come to nearly 2^64
        // thousandths, far past the 2^62 cap. The single piece of 3 is not what fails.
        write_whole("cutopt-long-rack.csv", "kind,name,count,length\npiece,a,1,3\nstock,,4294967295,4294967.295\n");
        write_whole("cutopt-no-stock.csv", "kind,name,count,length\npiece,a,1,2\nstock,,0,6\n");
        write_whole("cutopt-escapes.dat", "30\n4,2x\x1b[2J\x1b]0;T\a\n");
        write_whole("cutopt-escapes-remnant.dat", "0.125\n2,96\n5\x1b[2J\xe2\x80\xae\n");
        write_whole("cutopt-noncharacter.csv", "kind,name,count,length\npiece,leg\xef\xbf\xbf,1,2\nstock,,unlimited,6\n");
        write_whole("cutopt-bidi.csv", "kind,name,count,length\npiece,leg\xe2\x80\xae,1,2\nstock,,unlimited,6\n");
        write_whole("cutopt-bidi-material.csv", "kind,name,count,length,material\npiece,leg,1,2,oak\xe2\x81\xa6\nstock,,unlimited,6,\n");
    }
};

// Appended only to status-2 usage errors, never to status-1 errors about the data or the output
// file.
const std::string try_help = "Try 'cutopt --help' for more information.\n";

TEST_P(CutoptCommandLine, ExitStatusAndMessages) {
    const CommandCase& c = GetParam();
    std::ostringstream out, err;
    // String streams stand in for the real output streams, so each case checks its text without
    // starting a process.
    EXPECT_EQ(cutopt::cutopt_run(c.arguments, out, err), c.status);
    // When the output is shorter than the expected prefix, substr returns all of it and the
    // comparison then fails.
    EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
    EXPECT_EQ(err.str(), c.err);
}

// Each value becomes one case, and in the Values list its expected exit status sits right after
// the arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutoptCommandLine,
    ::testing::Values(
        CommandCase{{}, 2, "", "cutopt: missing FILE\n" + try_help},
        CommandCase{{"a.dat", "b.dat"}, 2, "", "cutopt: more than one FILE\n" + try_help},
        CommandCase{{"--bogus", "a.dat"}, 2, "", "cutopt: unrecognized option '--bogus'\n" + try_help},
        CommandCase{{"-x", "a.dat"}, 2, "", "cutopt: invalid option -- 'x'\n" + try_help},
        CommandCase{{"a.dat", "--kerf"}, 2, "", "cutopt: option '--kerf' requires an argument\n" + try_help},
        CommandCase{{"--kerf=abc", "a.dat"}, 2, "", "cutopt: invalid value 'abc' for --kerf\n" + try_help},
        CommandCase{{"--kerf=-1", "a.dat"}, 2, "", "cutopt: invalid value '-1' for --kerf\n" + try_help},
        CommandCase{{"--format=pdf", "a.dat"}, 2, "", "cutopt: invalid value 'pdf' for --format\n" + try_help},
        CommandCase{{"--time-limit=0", "a.dat"}, 2, "", "cutopt: invalid value '0' for --time-limit\n" + try_help},
        CommandCase{{"--remnants=yes", "a.dat"}, 2, "", "cutopt: option '--remnants' doesn't allow an argument\n" + try_help},
        CommandCase{{"--buy=12@x", "a.dat"}, 2, "", "cutopt: invalid value '12@x' for --buy\n" + try_help},
        CommandCase{{"--buy=@5", "a.dat"}, 2, "", "cutopt: invalid value '@5' for --buy\n" + try_help},
        CommandCase{{"--time-limit=-1", "a.dat"}, 2, "", "cutopt: invalid value '-1' for --time-limit\n" + try_help},
        CommandCase{{"--time-limit=nan", "a.dat"}, 2, "", "cutopt: invalid value 'nan' for --time-limit\n" + try_help},
        CommandCase{{"--time-limit=inf", "a.dat"}, 2, "", "cutopt: invalid value 'inf' for --time-limit\n" + try_help},
        CommandCase{{"--time-limit=1e300", "cutopt-good.dat"}, 0, "cutopt-good.dat: standard length 10, kerf 0\n", ""},
        CommandCase{{"--buy=12", "--buy=7@3.5", "cutopt-good.dat"}, 0,
                    "cutopt-good.dat: standard length 10.0, bought length 12.0, bought length 7.0 at 3.5, kerf 0.0\n", ""},
        CommandCase{{"--remnants", "--buy=0", "a.dat"}, 2, "", "cutopt: invalid value '0' for --buy\n" + try_help},
        CommandCase{{"--remnants", "--kerf=1", "a.dat"}, 2, "",
                    "cutopt: --kerf is for standard-length files: a remnant file gives its own kerf\n" + try_help},
        CommandCase{{"--trim=x", "a.dat"}, 2, "", "cutopt: invalid value 'x' for --trim\n" + try_help},
        CommandCase{{"--keep=0", "a.dat"}, 2, "", "cutopt: invalid value '0' for --keep\n" + try_help},
        CommandCase{{"a.dat", "--keep"}, 2, "", "cutopt: option '--keep' requires an argument\n" + try_help},
        CommandCase{{"--remnants", "job.CSV"}, 2, "", "cutopt: --remnants is for remnant files, not CSV job files\n" + try_help},
        CommandCase{{"no-such.Csv"}, 1, "", "cutopt: no-such.Csv: cannot open the data file\n"},
        CommandCase{{"--trim=1", "--keep=0.5", "cutopt-good.dat"}, 0,
                    "cutopt-good.dat: standard length 10.0, kerf 0.0, trim 1.0, keep 0.5\n", ""},
        CommandCase{{"--help"}, 0, "Usage: cutopt [OPTION]... FILE\n", ""},
        CommandCase{{"--version"}, 0, "cutopt 1.0\n", ""},
        CommandCase{{"no-such.dat"}, 1, "", "cutopt: no-such.dat: cannot open the data file\n"},
        CommandCase{{"cutopt-bad-piece.dat"}, 1, "", "cutopt: cutopt-bad-piece.dat:3: Piece info read error.\n"},
        CommandCase{{"--remnants", "cutopt-bad-remnant.dat"}, 1, "",
                    "cutopt: cutopt-bad-remnant.dat:3: Missing field in data line: 5,\n"},
        CommandCase{{"--kerf", "0.5", "--", "cutopt-good.dat"}, 0, "cutopt-good.dat: standard length 10.0, kerf 0.5\n", ""},
        CommandCase{{"-o", "/nonexistent-dir/plan.txt", "cutopt-good.dat"}, 1, "",
                    "cutopt: /nonexistent-dir/plan.txt: cannot write: No such file or directory\n"},
        CommandCase{{"-o", "cutopt-good.dat", "./cutopt-good.dat"}, 2, "",
                    "cutopt: the output file cutopt-good.dat is the data file\n" + try_help},
        CommandCase{{"-o", "plan.txt", "--output=plan.txt", "cutopt-good.dat"}, 2, "",
                    "cutopt: the output file plan.txt is given twice\n" + try_help},
        CommandCase{{"cutopt-indented.dat"}, 0, "cutopt-indented.dat: standard length 30.0",
                    "cutopt: cutopt-indented.dat:2: warning: line skipped: it starts with a blank\n"},
        CommandCase{{"cutopt-typo.dat"}, 0, "cutopt-typo.dat: standard length 30",
                    "cutopt: cutopt-typo.dat:2: warning: text right behind a number is not read: \"4,24OO\"\n"},
        CommandCase{{"cutopt-many-indented.dat"}, 0, "cutopt-many-indented.dat: standard length 30",
                    [] {
                        std::string err;
                        for (int line = 2; line < 12; ++line) {
                            err += "cutopt: cutopt-many-indented.dat:" + std::to_string(line) + ": warning: line skipped: it starts with a blank\n";
                        }
                        return err + "cutopt: cutopt-many-indented.dat: warning: 5 more like these\n";
                    }()},
        CommandCase{{"cutopt-units.csv"}, 0, "cutopt-units.csv: bought length 6",
                    "cutopt: cutopt-units.csv: warning: no stock length holds any piece: check the units\n"
                    "cutopt: cutopt-units.csv: warning: 3 piece(s) not placed\n"},
        CommandCase{{"cutopt-not-placed.csv"}, 0, "cutopt-not-placed.csv: 2 remnant(s)",
                    "cutopt: cutopt-not-placed.csv: warning: 3 piece(s) not placed\n"},
        CommandCase{{"cutopt-c1.csv"}, 1, "", "cutopt: cutopt-c1.csv:3: a piece name holds a control character\n"},
        CommandCase{{"--remnants", "cutopt-remnant-range.dat"}, 1, "",
                    "cutopt: cutopt-remnant-range.dat:3: a remnant length must be at least 0 and below 4294967.296\n"},
        CommandCase{{"--remnants", "cutopt-piece-range.dat"}, 1, "",
                    "cutopt: cutopt-piece-range.dat:6: a piece length must be at least 0 and below 4294967.296\n"},
        CommandCase{{"cutopt-dear.csv"}, 1, "",
                    "cutopt: cutopt-dear.csv: the stock is too long or too dear in all to plan (2^62 thousandths at most)\n"},
        CommandCase{{"cutopt-long-rack.csv"}, 1, "",
                    "cutopt: cutopt-long-rack.csv: the stock is too long or too dear in all to plan (2^62 thousandths at most)\n"},
        CommandCase{{"--ke=1", "cutopt-ten.dat"}, 2, "", "cutopt: option '--ke' is ambiguous; possibilities: '--kerf' '--keep'\n" + try_help},
        CommandCase{{"--time-limit=+1", "--format=JSON", "cutopt-ten.dat"}, 0, "{\n  \"file\": \"cutopt-ten.dat\"", ""},
        CommandCase{{"--trim=5", "cutopt-ten.dat"}, 0, "cutopt-ten.dat: standard length 10",
                    "cutopt: cutopt-ten.dat: warning: no stock length holds any piece: the trim and the kerf leave too little of every one\n"
                    "cutopt: cutopt-ten.dat: warning: 1 piece(s) not placed\n"},
        CommandCase{{"cutopt-no-stock.csv"}, 0, "cutopt-no-stock.csv:",
                    "cutopt: cutopt-no-stock.csv: warning: no stock length holds any piece: there is no stock (every count is 0)\n"
                    "cutopt: cutopt-no-stock.csv: warning: 1 piece(s) not placed\n"},
        CommandCase{{"cutopt-escapes.dat"}, 0, "cutopt-escapes.dat: standard length 30",
                    "cutopt: cutopt-escapes.dat:2: warning: text right behind a number is not read: \"4,2x?[2J?]0;T?\"\n"},
        CommandCase{{"--remnants", "cutopt-escapes-remnant.dat"}, 1, "",
                    "cutopt: cutopt-escapes-remnant.dat:3: Missing field in data line: 5?[2J?\n"},
        CommandCase{{"cutopt-noncharacter.csv"}, 1, "",
                    "cutopt: cutopt-noncharacter.csv:2: a piece name holds U+FFFE or U+FFFF, which are no characters\n"},
        CommandCase{{"cutopt-bidi.csv"}, 1, "",
                    "cutopt: cutopt-bidi.csv:2: a piece name holds a control of the writing direction (U+202A to U+202E, U+2066 to U+2069)\n"},
        CommandCase{{"cutopt-bidi-material.csv"}, 1, "",
                    "cutopt: cutopt-bidi-material.csv:2: a material holds a control of the writing direction (U+202A to U+202E, U+2066 to U+2069)\n"},
        CommandCase{{"--format=json", "cutopt-\xff.dat"}, 0, "{\n  \"file\": \"cutopt-\xef\xbf\xbd.dat\",", ""}));

// A file name that is not UTF-8, or holds a noncharacter or a control of the writing direction,
// reaches the SVG and the shop sheet with those replaced by U+FFFD, so that both stay well-formed
// and read in the order they are written.
TEST(CutoptCommandLineFileName, IsValidUtf8InTheDrawing) {
    // Two formats times five file names give ten runs, each on a one-piece job that must plan with
    // status 0.
    for (const std::string format : {"--format=svg", "--format=html"}) {
        for (const std::string odd : {"\xff", "\xef\xbf\xbf", "\xef\xbf\xbe", "\xe2\x80\xae", "\xe2\x81\xa9"}) {
            const std::string name = "cutopt-drawing-" + odd + ".dat";
            // Each name gets its own file, removed after its run, so the ten runs never read one
            // another's data.
            write_whole(name, "10\n1,8\n");
            std::ostringstream out, err;
            ASSERT_EQ(cutopt::cutopt_run(std::vector<std::string>{format, name}, out, err), 0) << err.str();
            // The name must come out with its odd bytes replaced by U+FFFD, encoded in UTF-8.
            EXPECT_NE(out.str().find("cutopt-drawing-\xef\xbf\xbd.dat"), std::string::npos) << format << " " << odd;
            // The original bytes must be absent from the whole output, not just from the file
            // name.
            EXPECT_EQ(out.str().find(odd), std::string::npos) << format << " " << odd;
            std::filesystem::remove(name);
        }
    }
}

}  // namespace
