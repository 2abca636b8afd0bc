// cutopt on every published job in the benchmark folder given (Falkenauer 1996; Waescher and
// Gau 1996; Schoenfield's Hard28, and Delorme, Iori and Martello's AI and ANI jobs, where present;
// optima from the BPPLIB bounds of Delorme, Iori and Martello): per set, how many jobs were proven
// optimal, the worst and the total time, and the stock lengths sawplan's rule uses.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "solve/bin_packing.h"
#include "../sawplan/plan.h"

namespace {

namespace fs = std::filesystem;

struct Job {
    std::string set, name;
    std::uint64_t capacity = 0;
    std::vector<std::uint64_t> sizes;
};

std::vector<Job> read_uniform(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Job> jobs;
    std::size_t problems = 0;
    in >> problems;
    for (std::size_t p = 0; p < problems; ++p) {
        Job job;
        std::size_t count = 0, best = 0;
        in >> job.name >> job.capacity >> count >> best;
        job.sizes.resize(count);
        for (auto& size : job.sizes) in >> size;
        job.set = "falkenauer-u";
        job.name = "Falkenauer_" + job.name;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

Job read_counted(const fs::path& file, const std::string& set) {
    std::ifstream in(file);
    Job job;
    std::size_t count = 0;
    in >> count >> job.capacity;
    job.sizes.resize(count);
    for (auto& size : job.sizes) in >> size;
    job.set = set;
    job.name = file.stem().string();
    return job;
}

// BPPLIB's cutting-stock form: the number of distinct lengths, the capacity, then "length count".
Job read_distinct(const fs::path& file, const std::string& set) {
    std::ifstream in(file);
    Job job;
    std::size_t distinct = 0;
    in >> distinct >> job.capacity;
    for (std::size_t d = 0; d < distinct; ++d) {
        std::uint64_t size = 0, count = 0;
        in >> size >> count;
        job.sizes.insert(job.sizes.end(), count, size);
    }
    job.set = set;
    job.name = file.stem().string();
    return job;
}

std::vector<cutopt::ItemType> item_types(const Job& job) {
    std::map<std::uint64_t, std::uint64_t> counts;
    for (const auto size : job.sizes) ++counts[size * 1000];
    std::vector<cutopt::ItemType> items;
    for (const auto& [size, count] : counts) items.push_back({size, count});
    return items;
}

std::size_t sawplan_lengths(const Job& job) {
    std::vector<std::uint32_t> pieces;
    for (const auto size : job.sizes) pieces.push_back(static_cast<std::uint32_t>(size * 1000));
    sawplan::sort_pieces(pieces);
    return sawplan::assign_to_lengths(pieces, static_cast<std::uint32_t>(job.capacity * 1000)).remaining.size();
}

struct SetFigures {
    int jobs = 0, proven = 0, optimal = 0, sawplan_above = 0;
    double worst = 0.0, total = 0.0;
    std::uint64_t lengths = 0, optimum = 0, sawplan = 0;
};

// Workshop-sized jobs: 50 pieces of 0.3 to 2.5 units from standard lengths of 6, with a kerf
// of 0.003.
void workshop_jobs(double limit) {
    std::mt19937 random(50);
    std::uniform_int_distribution<std::uint64_t> length(300, 2500);
    double worst = 0.0, total = 0.0;
    int proven = 0;
    for (int job = 0; job < 100; ++job) {
        std::map<std::uint64_t, std::uint64_t> counts;
        for (int p = 0; p < 50; ++p) ++counts[length(random) + 3];
        std::vector<cutopt::ItemType> items;
        for (const auto& [size, count] : counts) items.push_back({size, count});
        const auto start = std::chrono::steady_clock::now();
        const cutopt::Outcome packing = cutopt::pack_fewest(items, 6000, limit);
        proven += packing.proves(cutopt::lengths_of(packing.plan)) ? 1 : 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds);
        total += seconds;
    }
    std::printf("workshop jobs (50 pieces): 100 jobs, %d proven optimal, worst %.4f s, mean %.4f s\n", proven, worst,
                total / 100);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2 || !fs::is_directory(argv[1]) || !fs::exists(fs::path(argv[1]) / "optima.tsv")) {
        std::fprintf(stderr,
                     "usage: cutopt_bench BENCHMARK_FOLDER [SECONDS [SET...]]\n"
                     "BENCHMARK_FOLDER holds optima.tsv and the folders falkenauer-u, falkenauer-t, waescher,\n"
                     "hard28, ai and ani of the published jobs; they are not part of this project (their licence\n"
                     "forbids it). SETS, where given, are the only ones run: falkenauer-u, falkenauer-t, waescher,\n"
                     "hard28, ai-201, ai-402, ani-201, ani-402.\n");
        return 2;
    }
    const fs::path root = argv[1];
    const double limit = argc > 2 ? std::stod(argv[2]) : 10.0;
    std::map<std::string, std::uint64_t> optima;
    {
        std::ifstream in(root / "optima.tsv");
        std::string header, name;
        std::uint64_t lower = 0, upper = 0;
        std::getline(in, header);
        while (in >> name >> lower >> upper) optima[name] = upper;
    }
    // Each set the folder holds is run; one it lacks is named and left out.
    const auto files_of = [&](const std::string& set) {
        std::vector<fs::path> files;
        if (!fs::is_directory(root / set)) {
            std::fprintf(stderr, "cutopt_bench: %s has no folder %s: the set is left out\n", root.c_str(), set.c_str());
            return files;
        }
        for (const auto& entry : fs::directory_iterator(root / set)) files.push_back(entry.path());
        return files;
    };
    std::vector<Job> jobs;
    for (const fs::path& file : files_of("falkenauer-u")) {
        for (auto& job : read_uniform(file)) jobs.push_back(std::move(job));
    }
    for (const std::string set : {"falkenauer-t", "waescher"}) {
        for (const fs::path& file : files_of(set)) jobs.push_back(read_counted(file, set));
    }
    for (const fs::path& file : files_of("hard28")) jobs.push_back(read_distinct(file, "hard28"));
    // The AI and ANI jobs are one set a size: 201 pieces and 402 differ by far in how hard they are.
    for (const std::string set : {"ai", "ani"}) {
        for (const fs::path& file : files_of(set)) {
            Job job = read_distinct(file, set);
            job.set = set + "-" + job.name.substr(0, job.name.find('_'));
            jobs.push_back(std::move(job));
        }
    }
    // Only the sets named, where any are: a run of every AI and ANI job at 30 s takes an hour.
    if (argc > 3) {
        const std::set<std::string> wanted(argv + 3, argv + argc);
        std::erase_if(jobs, [&](const Job& job) { return !wanted.contains(job.set); });
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.name < b.name; });

    std::map<std::string, SetFigures> sets;
    for (const Job& job : jobs) {
        const auto start = std::chrono::steady_clock::now();
        const cutopt::Outcome packing = cutopt::pack_fewest(item_types(job), job.capacity * 1000, limit);
        const std::uint64_t lengths = cutopt::lengths_of(packing.plan);
        const bool proven = packing.proves(lengths);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::uint64_t optimum = optima.at(job.name);
        const std::size_t greedy = sawplan_lengths(job);
        SetFigures& f = sets[job.set];
        ++f.jobs;
        f.proven += proven ? 1 : 0;
        f.optimal += lengths == optimum ? 1 : 0;
        f.sawplan_above += greedy > optimum ? 1 : 0;
        f.worst = std::max(f.worst, seconds);
        f.total += seconds;
        f.lengths += lengths;
        f.optimum += optimum;
        f.sawplan += greedy;
        if (!proven || lengths != optimum || seconds > 1.0) {
            std::printf("  %s: %llu lengths, bound %llu, optimum %llu, %.2f s\n", job.name.c_str(), static_cast<unsigned long long>(lengths),
                        static_cast<unsigned long long>(packing.bound.value_or(0)), static_cast<unsigned long long>(optimum), seconds);
        }
    }
    std::printf("| set | jobs | proven optimal | worst s | total s | cutopt lengths | optimum | sawplan lengths | sawplan above optimum |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [set, f] : sets) {
        std::printf("| %s | %d | %d | %.2f | %.2f | %llu | %llu | %llu | %d |\n", set.c_str(), f.jobs, f.proven, f.worst,
                    f.total, static_cast<unsigned long long>(f.lengths), static_cast<unsigned long long>(f.optimum),
                    static_cast<unsigned long long>(f.sawplan), f.sawplan_above);
    }
    if (argc <= 3) workshop_jobs(limit);
    return 0;
}
