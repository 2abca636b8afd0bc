// The programs on inputs no workshop would write: each gets its report or a clear fatal
// message, within a time limit and a memory limit that does not grow with the file or the
// line length. cutopt also keeps to its own time limit and ends with 0, 1 or 2, with a message
// on standard error whenever it is not 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr long memory_limit_kib = 256 * 1024;  // the sanitizers' own bookkeeping included
constexpr long cutopt_memory_limit_kib = 1024 * 1024;
constexpr int time_limit_s = 120;
constexpr bool timed = false;  // the sanitizers slow every run several times over
#else
constexpr long memory_limit_kib = 32 * 1024;
constexpr long cutopt_memory_limit_kib = 200 * 1024;
constexpr int time_limit_s = 30;
constexpr bool timed = true;
#endif

struct Finished {
    int status = -1;
    std::string out, err;
    long peak_kib = 0;
    double seconds = 0.0;
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command in `dir`, standard output to a file there (or to `out_path`), standard error
// to another.
Finished run_in(const fs::path& dir, const std::vector<std::string>& command, const std::string& out_path = "",
                const std::string& in_path = "/dev/null") {
    const fs::path out_file = dir / ".stdout", err_file = dir / ".stderr";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) std::_Exit(126);
        const int out = ::open(out_path.empty() ? out_file.c_str() : out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open(in_path.c_str(), O_RDONLY);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::dup2(in, STDIN_FILENO);
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(time_limit_s);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            ADD_FAILURE() << command[0] << " ran past " << time_limit_s << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), contents(out_file), contents(err_file),
            usage.ru_maxrss, seconds};
}

void write_file(const fs::path& path, const std::string& head, std::size_t filler_lines,
                const std::string& filler, const std::string& tail) {
    std::ofstream file(path, std::ios::binary);
    file << head;
    for (std::size_t i = 0; i < filler_lines; ++i) file << filler;
    file << tail;
}

std::string random_bytes(std::size_t size) {
    std::mt19937 random(4);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Shorter than one read of either program, so that no piece of it is taken for data.
const std::string comment_line = ";" + std::string(48, '-') + "\n";  // 50 bytes
constexpr std::size_t three_hundred_mb = 6'000'000;                  // lines of 50 bytes

struct HostileCase {
    const char* name;
    const char* program;                      // "remnant" or "sawplan"
    std::function<void(const fs::path&)> make;  // writes the data file (or what stands for it)
    int status;
    std::string expected;                     // a text the output must contain
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

const fs::path remnant_data = "REMNANT.DAT";
const fs::path sawplan_data = "job.dat";

const std::vector<HostileCase>& cases() {
    static const std::vector<HostileCase> all = {
        {"remnant_300_mb_of_comments", "remnant",
         [](const fs::path& d) { write_file(d / remnant_data, "0.125\n1,96\n0\n", three_hundred_mb, comment_line, "2,30\n"); },
         0, "Length 96 - 30, 30, (0.25 kerf + 35.75 drop = 36 waste)\n"},
        {"sawplan_300_mb_of_comments", "sawplan",
         [](const fs::path& d) { write_file(d / sawplan_data, "12\n1,5\n", three_hundred_mb, comment_line, "2,3\n"); },
         0, "Number of pieces to cut = 3\n"},
        {"remnant_line_of_a_million_characters", "remnant",
         [](const fs::path& d) { write_file(d / remnant_data, "0\n1,50\n0\n;", 1'000'000, "x", "\n1,5\n"); },
         1, "Missing field in data line: " + std::string(80, 'x') + "\n"},
        {"remnant_line_of_a_million_blanks", "remnant",
         [](const fs::path& d) { write_file(d / remnant_data, "0\n1,50\n0\n", 1'000'000, " ", "\n1,5\n"); },
         0, "Length 50 - 5, (0 kerf + 45 drop = 45 waste)\n"},
        {"sawplan_line_of_a_million_characters", "sawplan",
         [](const fs::path& d) { write_file(d / sawplan_data, "10\n1,5\n;", 1'000'000, "x", "\n"); },
         1, "SAWPLAN-F-BADDATFILE : Piece info read error.\nOffending line: " + std::string(219, 'x') + "\n"},
        {"remnant_binary_bytes", "remnant",
         [](const fs::path& d) { write_file(d / remnant_data, random_bytes(1 << 20), 0, "", ""); }, 1,
         "Missing field in data line: "},
        {"sawplan_binary_bytes", "sawplan",
         [](const fs::path& d) { write_file(d / sawplan_data, random_bytes(1 << 20), 0, "", ""); }, 1,
         "SAWPLAN-F-BADDATFILE : Stock length read error.\n"},
        {"remnant_directory", "remnant", [](const fs::path& d) { fs::create_directory(d / remnant_data); }, 1,
         "FAILED TO OPEN DATA FILE: REMNANT.DAT"},
        {"sawplan_directory", "sawplan", [](const fs::path& d) { fs::create_directory(d / sawplan_data); }, 1,
         "SAWPLAN-F-NOINPUT : Couldn't open input file \"job.dat\"\n\n"},
        {"remnant_fifo_without_writer", "remnant",
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / remnant_data).c_str(), 0600), 0); }, 0,
         "Length 0 - (0 kerf + 0 drop = 0 waste)\n"},
        {"sawplan_fifo_without_writer", "sawplan",
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / sawplan_data).c_str(), 0600), 0); }, 1,
         "SAWPLAN-F-BADDATFILE : Stock length read error.\n"},
    };
    return all;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, GivesItsReportOrAFatalMessageInBoundedTimeAndMemory) {
    const HostileCase& c = GetParam();
    char name[] = "/tmp/hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    c.make(dir);
    const std::string program = std::string(c.program) == "remnant" ? REMNANT_PATH : SAWPLAN_PATH;
    std::vector<std::string> command{program};
    if (std::string(c.program) == "sawplan") command.push_back(sawplan_data.string());
    const Finished run = run_in(dir, command);
    fs::remove_all(dir);

    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out.substr(0, 2000);
    EXPECT_LE(run.peak_kib, memory_limit_kib);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, HostileInput, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return std::string(test.param.name); });

struct CutoptCase {
    const char* name;
    std::vector<std::string> arguments;  // the data file is job.dat (or job.csv) in the case's folder
    std::function<void(const fs::path&)> make;
    int status;
    std::string out;  // a text standard output must contain
    std::string err;  // a text standard error must contain
    std::string out_path = "";  // where standard output goes, when not to a file of the case's
};

void PrintTo(const CutoptCase& c, std::ostream* out) { *out << c.name; }

// 65,535 pieces of each of 1,000 lengths of 0.3 to 2.5 on standard lengths of 6.
void write_million_pieces(const fs::path& file) {
    std::ofstream out(file);
    out << "6\n";
    for (int i = 0; i < 1000; ++i) out << "65535," << (300 + (i * 977) % 2201) / 1000.0 << "\n";
}

// 100,000 pieces of names 100 bytes long and lengths of 0.3 to 2.5, to buy in lengths of 6.
void write_long_names(const fs::path& file) {
    std::ofstream out(file);
    out << "kind,name,count,length,price\nstock,,unlimited,6,\n";
    for (int i = 0; i < 99999; ++i) {
        const std::string number = std::to_string(i);
        out << "piece," << std::string(100 - number.size(), 'n') << number << ",1," << (300 + (i * 977) % 2201) / 1000.0 << ",\n";
    }
}

// Every length different, so that the job is held length by length.
void write_distinct_lengths(const fs::path& file, int lines) {
    std::ofstream out(file);
    out << "4294967\n";
    for (int i = 0; i < lines; ++i) out << "1," << 1 + i << "\n";
}

// Lengths to buy for 100,000 lengths, each different and below 4000: a relaxation over as many
// rows, and nothing quick in its proofs.
void write_distinct_lengths_to_buy(const fs::path& file) {
    std::ofstream out(file);
    out << "4000\n";
    for (long i = 1; i <= 100'000; ++i) {
        const long length = i * 39'989 % 3'999'999;  // thousandths, all different: the two share no factor
        out << "1," << length / 1000 << '.' << std::setw(3) << std::setfill('0') << length % 1000 << '\n';
    }
}

const std::string cutopt_time_limit = "2";

const std::vector<CutoptCase>& cutopt_cases() {
    const auto write = [](const std::string& text) {
        return [text](const fs::path& d) { write_file(d / "job.dat", text, 0, "", ""); };
    };
    const std::string limit = "--time-limit=" + cutopt_time_limit;
    const std::string usage = "Try 'cutopt --help' for more information.";
    static const std::vector<CutoptCase> all = {
        {"300_mb_of_comments", {limit, "job.dat"},
         [](const fs::path& d) { write_file(d / "job.dat", "12\n1,5\n", three_hundred_mb, comment_line, "2,3\n"); }, 0,
         "1 x 12: 5 + 2 x 3, drop 1\n", ""},
        {"remnants_300_mb_of_comments", {limit, "--remnants", "job.dat"},
         [](const fs::path& d) { write_file(d / "job.dat", "0.125\n1,96\n0\n", three_hundred_mb, comment_line, "2,30\n"); },
         0, "Placed length: 60.000, upper bound 60.000: proven optimal\n", ""},
        {"binary_bytes", {limit, "job.dat"},
         [](const fs::path& d) { write_file(d / "job.dat", random_bytes(1 << 20), 0, "", ""); }, 1, "",
         "cutopt: job.dat:"},
        {"remnants_binary_bytes", {limit, "--remnants", "job.dat"},
         [](const fs::path& d) { write_file(d / "job.dat", random_bytes(1 << 20), 0, "", ""); }, 1, "",
         "cutopt: job.dat:"},
        {"line_of_a_million_characters", {limit, "job.dat"},
         [](const fs::path& d) { write_file(d / "job.dat", "10\n1,5\n;", 1'000'000, "x", "\n"); }, 1, "",
         "cutopt: job.dat:3: Piece info read error.\n"},
        {"directory", {limit, "job.dat"}, [](const fs::path& d) { fs::create_directory(d / "job.dat"); }, 1, "",
         "cutopt: job.dat: cannot open the data file\n"},
        {"fifo_without_writer", {limit, "job.dat"},
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "job.dat").c_str(), 0600), 0); }, 1, "",
         "cutopt: job.dat: Stock length read error.\n"},
        {"remnants_fifo_without_writer", {limit, "--remnants", "job.dat"},
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "job.dat").c_str(), 0600), 0); }, 0,
         "job.dat: 0 remnant(s), kerf 0\n", ""},
        {"sixty_five_million_pieces", {limit, "job.dat"}, [](const fs::path& d) { write_million_pieces(d / "job.dat"); }, 0,
         "Standard lengths: ", ""},
        {"output_to_a_directory", {limit, "-o", ".", "job.dat"}, write("10\n1,5\n"), 1, "",
         "cutopt: .: cannot write: Is a directory\n"},
        {"output_to_a_full_device", {limit, "-o", "/dev/full", "job.dat"}, write("10\n1,5\n"), 1, "",
         "cutopt: /dev/full: cannot write: No space left on device\n"},
        {"standard_output_to_a_full_device", {limit, "job.dat"}, write("10\n1,5\n"), 1, "",
         "cutopt: standard output: cannot write: No space left on device\n", "/dev/full"},
        {"csv_300_mb_of_blank_rows", {limit, "job.csv"},
         [](const fs::path& d) {
             write_file(d / "job.csv", "kind,name,count,length,price\npiece,a,1,5,\n", three_hundred_mb, ",,,," + std::string(45, ' ') + "\n",
                        "stock,,unlimited,12,\n");
         },
         0, "1 x 12: a 5, drop 7\n", ""},
        {"csv_binary_bytes", {limit, "job.csv"},
         [](const fs::path& d) { write_file(d / "job.csv", random_bytes(1 << 20), 0, "", ""); }, 1, "", "cutopt: job.csv:"},
        {"csv_row_of_a_million_characters", {limit, "job.csv"},
         [](const fs::path& d) { write_file(d / "job.csv", "kind,name,count,length,price\npiece,", 1'000'000, "x", ",1,5,\n"); },
         1, "", "cutopt: job.csv:2: the row is longer than 1000 characters\n"},
        {"csv_fifo_without_writer", {limit, "job.csv"},
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "job.csv").c_str(), 0600), 0); }, 1, "",
         "cutopt: job.csv:1: the first row must be a header naming the columns kind, name, count and length (price may follow)\n"},
        {"csv_hundred_thousand_long_names", {limit, "--keep=1", "job.csv"},
         [](const fs::path& d) { write_long_names(d / "job.csv"); }, 0, "By piece:\n", ""},
        {"keep_with_sixty_five_million_pieces_of_no_length", {limit, "--keep=1", "job.dat"},
         [](const fs::path& d) {
             write_file(d / "job.dat", "10\n1,6\n1,6\n1,6\n8,0.25\n", 1000, "65535,0\n", "");
         },
         0, "Kept offcut length: ", ""},
        {"hundred_thousand_distinct_lengths_to_buy", {limit, "--buy=5000@4900", "job.dat"},
         [](const fs::path& d) { write_distinct_lengths_to_buy(d / "job.dat"); }, 0, "Stock price: ", ""},
        // The search for better drops took one stock length a level of its recursion: hundreds of
        // millions of levels overflowed the stack.
        {"keep_with_four_billion_pieces_and_a_length_to_buy", {limit, "--buy=5@4", "--keep=1", "job.csv"},
         [](const fs::path& d) { write_file(d / "job.csv", "kind,name,count,length\npiece,a,4294967294,1\nstock,,unlimited,6\n", 0, "", ""); },
         0, "Kept offcut length: ", ""},
        {"keep_with_a_price_in_thousandths", {limit, "--buy=1500@1400.001", "--keep=1", "job.dat"}, write("1000\n70,310\n"), 0,
         "Kept offcut length: 1800.000, upper bound 1800.000: proven optimal\n", ""},
        {"time_limit_zero", {"--time-limit=0", "job.dat"}, write("10\n1,5\n"), 2, "", usage},
        {"time_limit_negative", {"--time-limit=-3", "job.dat"}, write("10\n1,5\n"), 2, "", usage},
        {"time_limit_nan", {"--time-limit=nan", "job.dat"}, write("10\n1,5\n"), 2, "", usage},
        {"time_limit_inf", {"--time-limit=inf", "job.dat"}, write("10\n1,5\n"), 2, "", usage},
        {"time_limit_1e300", {"--time-limit=1e300", "job.dat"}, write("10\n1,5\n"), 0,
         "Standard lengths: 1, lower bound 1: proven optimal\n", ""},
    };
    return all;
}

class CutoptHostileInput : public ::testing::TestWithParam<CutoptCase> {};

TEST_P(CutoptHostileInput, EndsWithItsStatusInTimeAndBoundedMemory) {
    const CutoptCase& c = GetParam();
    char name[] = "/tmp/hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    c.make(dir);
    std::vector<std::string> command{CUTOPT_PATH};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const Finished run = run_in(dir, command, c.out_path);
    fs::remove_all(dir);

    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out.substr(0, 2000);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.err.empty(), run.status == 0) << run.err;
    EXPECT_LE(run.peak_kib, cutopt_memory_limit_kib);
    // A run that ignored its limit would take far longer than this margin; how closely the limit
    // is kept is measured by bench/cutopt_time_limit.py, not here, where the machine's load at
    // the moment would decide.
    if (timed) {
        EXPECT_LE(run.seconds, std::stod(cutopt_time_limit) + 20.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cutopt, CutoptHostileInput, ::testing::ValuesIn(cutopt_cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// A job that cannot fit the memory it is given ends with a message, never an abort. The limit is
// on the address space, which the sanitizers reserve far beyond, so this runs without them.
TEST(CutoptOutOfMemory, EndsWithAMessage) {
    if (!timed) GTEST_SKIP() << "address-space limits do not mix with the sanitizers";
    char name[] = "/tmp/hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    write_distinct_lengths(dir / "job.dat", 3'000'000);
    const std::string limit = std::to_string(CUTOPT_ADDRESS_SPACE_MB * 1024 * 1024);
    const Finished run = run_in(dir, {"/usr/bin/prlimit", "--as=" + limit, CUTOPT_PATH, "--time-limit=2", "job.dat"});
    fs::remove_all(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "cutopt: job.dat: the job does not fit in memory\n");
}

}  // namespace

namespace {

// An output file is written whole or left as it was: a write the file-size limit stops, a
// directory in its place, or the data file named as the output.
struct OutputCase {
    const char* name;
    std::vector<std::string> command;  // run in a folder holding job.dat and plan.json
    bool plan_is_a_folder;
    int status;
    std::string err;
    std::string plan_after;            // plan.json's content after the run ("" for a folder)
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

const std::string previous_plan = "a plan written before\n";
const std::string small_job = "10\n1,5\n2,3\n";

class CutoptOutputFile : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CutoptOutputFile, IsWrittenWholeOrLeftAsItWas) {
    const OutputCase& c = GetParam();
    char name[] = "/tmp/hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    write_file(dir / "job.dat", small_job, 0, "", "");
    if (c.plan_is_a_folder) fs::create_directory(dir / "plan.json");
    else write_file(dir / "plan.json", previous_plan, 0, "", "");
    const Finished run = run_in(dir, c.command);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::string plan = c.plan_is_a_folder ? "" : contents(dir / "plan.json");
    const std::string job = contents(dir / "job.dat");
    fs::remove_all(dir);

    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(plan.substr(0, c.plan_after.size()), c.plan_after);
    EXPECT_EQ(job, small_job);
    EXPECT_EQ(names, (std::vector<std::string>{".stderr", ".stdout", "job.dat", "plan.json"})) << "a temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cutopt, CutoptOutputFile,
    ::testing::Values(
        OutputCase{"written", {CUTOPT_PATH, "--format=json", "-o", "plan.json", "job.dat"}, false, 0, "", "{\n  \"file\": \"job.dat\""},
        OutputCase{"file_size_limit",
                   {"/usr/bin/prlimit", "--fsize=100", CUTOPT_PATH, "--format=json", "-o", "plan.json", "job.dat"}, false, 1,
                   "cutopt: plan.json: cannot write: File too large\n", previous_plan},
        OutputCase{"a_folder", {CUTOPT_PATH, "-o", "plan.json", "job.dat"}, true, 1,
                   "cutopt: plan.json: cannot write: Is a directory\n", ""},
        OutputCase{"the_data_file", {CUTOPT_PATH, "-o", "./job.dat", "job.dat"}, false, 2,
                   "cutopt: the output file ./job.dat is the data file\nTry 'cutopt --help' for more information.\n", previous_plan}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// A job read from standard input ("-"): a CSV job known by its header, a standard-length file
// otherwise, a remnant file with --remnants; named "standard input" in the report.
struct StdinCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string out;  // what standard output starts with
    std::string err;
};

void PrintTo(const StdinCase& c, std::ostream* out) { *out << c.name; }

class CutoptStandardInput : public ::testing::TestWithParam<StdinCase> {};

TEST_P(CutoptStandardInput, ReadsTheJob) {
    const StdinCase& c = GetParam();
    char name[] = "/tmp/hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    write_file(dir / "input", c.input, 0, "", "");
    std::vector<std::string> command{CUTOPT_PATH};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const Finished run = run_in(dir, command, "", (dir / "input").string());
    fs::remove_all(dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cutopt, CutoptStandardInput,
    ::testing::Values(
        StdinCase{"csv_job", {"-"}, "\xEF\xBB\xBF\n Kind,Name,Qty,Length\npiece,a,2,4\nstock,,unlimited,10\n", 0,
                  "standard input: bought length 10, kerf 0\n1 x 10: 2 x a 4, drop 2\n", ""},
        StdinCase{"standard_length_file", {"--kerf=1", "-"}, "10\n2,4\n", 0, "standard input: standard length 10, kerf 1\n", ""},
        StdinCase{"remnant_file", {"--remnants", "-"}, "0.5\n1,10\n0\n2,4\n", 0, "standard input: 1 remnant(s), kerf 0.5\n", ""},
        StdinCase{"error", {"-"}, "10\n2,x\n", 1, "", "cutopt: standard input:2: Piece info read error.\n"},
        StdinCase{"empty", {"-"}, "", 1, "", "cutopt: standard input: Stock length read error.\n"},
        // Read as the same file by name: rows of empty fields and blank lines of any length before
        // the header, line ends of any kind; an error's line counts every line skipped.
        StdinCase{"empty_fields_first", {"-"}, ",,,,\n;;;;\nkind,name,count,length\npiece,a,2,4\nstock,,unlimited,10\n", 0,
                  "standard input: bought length 10, kerf 0\n1 x 10: 2 x a 4, drop 2\n", ""},
        StdinCase{"blank_lines_first", {"-"},
                  std::string(20'000, '\n') + "  \r\n\t\nkind,name,count,length\npiece,a,2,x\nstock,,unlimited,10\n", 1, "",
                  "cutopt: standard input:20004: a piece length must be a number above 0 with at most three decimals, below "
                  "4294967.296 (found \"x\")\n"},
        StdinCase{"blank_lines_before_a_standard_length", {"-"}, std::string(20'000, '\n') + "10\n2,x\n", 1, "",
                  "cutopt: standard input:20002: Piece info read error.\n"},
        StdinCase{"cr_line_ends", {"-"}, "\r\rkind,name,count,length\rpiece,a,2,4\rstock,,unlimited,10\r", 0,
                  "standard input: bought length 10, kerf 0\n1 x 10: 2 x a 4, drop 2\n", ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
