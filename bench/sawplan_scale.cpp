// sawplan on 1,000,000 piece lines (count 1, random lengths up to a standard length of 12)
// against `LC_ALL=C sort -rn` of the same lengths: the time ratio and sawplan's peak memory.
// Each command runs three times; the median time counts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Measure {
    double seconds;
    long peak_kib;
};

Measure run(std::vector<std::string> command, bool c_locale) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        if (c_locale) ::setenv("LC_ALL", "C", 1);
        std::vector<char*> argv;
        for (auto& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {elapsed.count(), usage.ru_maxrss};
}

Measure median_of_three(const std::vector<std::string>& command, bool c_locale) {
    std::vector<Measure> runs;
    for (int i = 0; i < 3; ++i) runs.push_back(run(command, c_locale));
    std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    return runs[1];
}

}  // namespace

int main() {
    char dir[] = "/tmp/sawplan-scale-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    const std::string job = std::string(dir) + "/job.dat";
    const std::string lengths = std::string(dir) + "/lengths.txt";
    {
        std::mt19937 random(1000000);
        std::uniform_int_distribution<int> thousandths(1, 12000);
        std::ofstream job_file(job);
        std::ofstream lengths_file(lengths);
        job_file << "12\n";
        char text[32];
        for (int i = 0; i < 1'000'000; ++i) {
            const int t = thousandths(random);
            std::snprintf(text, sizeof text, "%d.%03d\n", t / 1000, t % 1000);
            job_file << "1," << text;
            lengths_file << text;
        }
    }
    const Measure sawplan = median_of_three({SAWPLAN_PATH, job}, false);
    const Measure sort = median_of_three({"sort", "-rn", lengths}, true);
    std::printf("sawplan, 1,000,000 pieces: %.3f s, peak memory %.1f MB\n", sawplan.seconds,
                static_cast<double>(sawplan.peak_kib) / 1024.0);
    std::printf("LC_ALL=C sort -rn:         %.3f s\n", sort.seconds);
    std::printf("ratio sawplan / sort:      %.2f (target at most 1.5)\n", sawplan.seconds / sort.seconds);
    std::remove(job.c_str());
    std::remove(lengths.c_str());
    ::rmdir(dir);
    return 0;
}
