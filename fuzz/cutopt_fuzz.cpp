// The whole cutopt run on the fuzzer's bytes, as a standard-length file and as a remnant file,
// with a short time limit: reading, planning (the solvers included) and every report format.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "discard_buffer.h"
#include "run.h"

namespace {

// One scratch file for the whole process: the readers take a path.
const std::string& scratch_path() {
    static const std::string path = [] {
        char name[] = "/tmp/cutopt-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        return std::string(name);
    }();
    return path;
}

void run(std::vector<std::string> arguments) {
    DiscardBuffer buffer;
    std::ostream out(&buffer), err(&buffer);
    const int status = cutopt::cutopt_run(arguments, out, err);
    if (status != 0 && status != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratch_path();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The first byte picks the output format and whether lengths are bought, so that every
    // report and the engine's kinds are reached.
    const std::uint8_t pick = size > 0 ? data[0] : 0;
    static const char* const formats[] = {"--format=text", "--format=csv", "--format=json", "--format=svg"};
    std::vector<std::string> options{"--time-limit=0.05", formats[pick & 3]};
    if (pick & 4) options.push_back("--buy=7");
    if (pick & 8) options.push_back("--buy=3.5@1");
    std::vector<std::string> standard = options;
    if (pick & 16) standard.push_back("--kerf=0.125");
    standard.push_back(path);
    run(standard);
    options.push_back("--remnants");
    options.push_back(path);
    run(options);
    return 0;
}
