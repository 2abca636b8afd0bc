#pragma once

#include <string>
#include <variant>

#include "data_file.h"
#include "job.h"

namespace sawplan {

// The standard length from the first data line, then "count,length" on every further one.
// The path is only for the message when the file cannot be read.
std::variant<Job, Fatal> read_cut_file(ReadChunk file, const std::string& path);

}  // namespace sawplan
