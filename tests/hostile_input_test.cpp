// Both programs on inputs no workshop would write: each gets its report or a clear fatal
// message, within a time limit and a memory limit that does not grow with the file or the
// line length.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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
constexpr int time_limit_s = 120;
#else
constexpr long memory_limit_kib = 32 * 1024;
constexpr int time_limit_s = 30;
#endif

struct Finished {
    int status = -1;
    std::string out;
    long peak_kib = 0;
};

Finished run_in(const fs::path& dir, const std::vector<std::string>& command) {
    const fs::path out_file = dir / ".stdout";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) std::_Exit(126);
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, STDOUT_FILENO);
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
    std::ifstream out(out_file, std::ios::binary);
    std::ostringstream text;
    text << out.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str(), usage.ru_maxrss};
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

}  // namespace
