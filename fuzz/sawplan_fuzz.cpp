// The whole sawplan run on the fuzzer's bytes as the data file: reading, planning and the report.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "discard_buffer.h"
#include "run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments{"fuzz.dat"};
    const sawplan::OpenDataFile open = [bytes](const std::string&) -> std::optional<sawplan::ReadChunk> {
        return sawplan::memory_data_file(bytes);
    };
    DiscardBuffer buffer;
    std::ostream out(&buffer);
    const int status = sawplan::sawplan_run(arguments, open, out);
    if (status != 0 && status != 1) __builtin_trap();
    return 0;
}
