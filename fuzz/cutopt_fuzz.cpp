// The whole cutopt run on the fuzzer's bytes, as a standard-length file, a remnant file and a CSV
// job file, with a short time limit: reading, planning (the solvers included) and every report
// format, with and without trimmed ends and kept offcuts. Every plan is checked against the
// promises a plan keeps, and a job of a few pieces against exhaustive search (every objective
// called proven at the optimum, every bound on the right side of it), so that a wrong plan or a
// wrong proof stops the fuzzer as a crash does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <new>
#include <variant>
#include <vector>

#include <unistd.h>

#include "discard_buffer.h"
#include "exact_optimum.h"
#include "job/job_reader.h"
#include "options.h"
#include "plan_check.h"
#include "report/report.h"
#include "plan/engine.h"

namespace {

// Scratch files for the whole process, one a CSV job by its name: the readers take a path.
std::string scratch_file(const char* suffix) {
    std::string name = std::string("/tmp/cutopt-fuzz-XXXXXX") + suffix;
    const int fd = ::mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
    if (fd < 0) std::abort();
    ::close(fd);
    return name;
}

void write_scratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// As the command runs it, with the plan checked between planning and writing.
void run(const std::vector<std::string>& arguments) {
    const auto parsed = cutopt::parse_options(arguments);
    if (!std::holds_alternative<cutopt::Options>(parsed)) __builtin_trap();
    const cutopt::Options& options = std::get<cutopt::Options>(parsed);
    const auto read = cutopt::read_job(options);
    if (!std::holds_alternative<cutopt::Job>(read)) return;
    const cutopt::Job& job = std::get<cutopt::Job>(read);
    cutopt::Plan plan;
    try {
        plan = cutopt::make_plan(job, options.time_limit);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (const auto fault = cutopt::plan_fault(job, plan)) {
        std::fprintf(stderr, "cutopt plan fault: %s\n", fault->c_str());
        __builtin_trap();
    }
    // Up to 8 pieces a material: 3^8 steps of the exhaustive search, well below the plan's own.
    bool searched = false;
    int compared = 0, proven = 0;
    if (const auto fault = cutopt_test::proof_fault(job, plan, 8, searched, compared, proven)) {
        std::fprintf(stderr, "cutopt proof fault: %s\n", fault->c_str());
        __builtin_trap();
    }
    DiscardBuffer buffer;
    std::ostream out(&buffer);
    cutopt::write_plan(options.format, plan, job, options.file, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = scratch_file(""), csv_path = scratch_file(".csv");
    write_scratch(path, data, size);
    write_scratch(csv_path, data, size);
    // The first byte picks the output format (the shop sheet among them), whether lengths are bought, the kerf, the trim and
    // the offcuts kept, so that every report and the engine's kinds are reached.
    const std::uint8_t pick = size > 0 ? data[0] : 0;
    static const char* const formats[] = {"--format=text", "--format=csv", "--format=json", "--format=svg"};
    std::vector<std::string> options{"--time-limit=0.05", pick & 128 ? "--format=html" : formats[pick & 3]};
    if (pick & 4) options.push_back("--buy=7");
    if (pick & 8) options.push_back("--buy=3.5@1");
    if (pick & 32) options.push_back("--trim=0.25");
    if (pick & 64) options.push_back("--keep=1.5");
    std::vector<std::string> standard = options, csv = options;
    if (pick & 16) {
        standard.push_back("--kerf=0.125");
        csv.push_back("--kerf=0.125");
    }
    standard.push_back(path);
    run(standard);
    csv.push_back(csv_path);
    run(csv);
    options.push_back("--remnants");
    options.push_back(path);
    run(options);
    return 0;
}
