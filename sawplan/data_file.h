#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sawplan {

// Reads the next chunk of the data file into the buffer: the number of bytes read, 0 at the
// end of the file, or nothing when the read failed.
using ReadChunk = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

// Opens a data file; nothing when it cannot be opened for reading or is a directory.
// A FIFO without a writer reads as an empty file rather than blocking.
std::optional<ReadChunk> open_data_file(const std::string& path);

// The chunks of a data file held in memory.
ReadChunk memory_data_file(std::string_view bytes);

}  // namespace sawplan
