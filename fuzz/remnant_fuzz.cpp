// The whole remnant run on the fuzzer's bytes as REMNANT.DAT: reading, planning and the report.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "byte_source.h"
#include "discard_buffer.h"
#include "run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    remnant::MemorySource file(std::string_view(reinterpret_cast<const char*>(data), size));
    DiscardBuffer buffer;
    std::ostream out(&buffer);
    const remnant::Outcome outcome = remnant::remnant_run(&file, out);
    if (outcome.exit_status != 0 && outcome.exit_status != 1) __builtin_trap();
    return 0;
}
