// remnant on 99 remnants and 50,000 pieces: the whole run (read, plan, report) and the
// assignment alone.
#include <benchmark/benchmark.h>

#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>

#include "job_reader.h"
#include "plan.h"
#include "run.h"

namespace {

std::string large_job() {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> remnant(9000.0, 11000.0);
    std::uniform_real_distribution<double> piece(1.0, 29.0);
    std::ostringstream text;
    text << "0.125\n";
    for (int i = 0; i < 99; ++i) text << "1," << remnant(random) << '\n';
    text << "0\n";
    for (int i = 0; i < 99; ++i) text << (i < 50 ? 506 : 505) << ',' << piece(random) << '\n';
    return text.str();  // 50 x 506 + 49 x 505 = 50,045 pieces
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void WholeRun(benchmark::State& state) {
    const std::string text = large_job();
    NullBuffer null;
    std::ostream out(&null);
    for (auto _ : state) {
        remnant::MemorySource source(text);
        if (remnant::remnant_run(&source, out).exit_status != 0) state.SkipWithError("the job stopped");
    }
}
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond);

void Assignment(benchmark::State& state) {
    remnant::MemorySource source(large_job());
    const auto job = std::get<remnant::Job>(remnant::read_remnant_file(source));
    const auto pieces = remnant::expand_pieces(job);
    const auto records = remnant::load_records(job);
    state.counters["pieces"] = static_cast<double>(pieces.size());
    for (auto _ : state) benchmark::DoNotOptimize(remnant::assign_pieces(pieces, records));
}
BENCHMARK(Assignment)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
