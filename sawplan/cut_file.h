#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "data_file.h"
#include "job.h"

namespace sawplan {

// The standard length from the first data line, then "count,length" on every further one.
// The path is only for the message when the file cannot be read.
std::variant<Job, Fatal> read_cut_file(ReadChunk file, const std::string& path);

// The same reading, handing every piece line to `take` (count, length) as it is read instead of
// holding the pieces one by one: the standard length, or the fatal message. Pieces longer than
// the standard length are an error unless `longer_allowed`.
// `warn`, when given, hears of what the format reads without complaint but a person may not have
// meant: a line that holds data but is skipped for starting with a blank, and text right behind a
// length ("24OO", read as 24).
using TakePieces = std::function<void(std::uint32_t count, std::uint32_t length)>;
using Warn = std::function<void(std::size_t line, const std::string& message)>;
std::variant<std::uint32_t, Fatal> read_cut_lines(ReadChunk file, const std::string& path, const TakePieces& take,
                                                  bool longer_allowed = false, const Warn& warn = {});

}  // namespace sawplan
