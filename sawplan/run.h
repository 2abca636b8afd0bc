#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "data_file.h"

namespace sawplan {

using OpenDataFile = std::function<std::optional<ReadChunk>(const std::string& path)>;

// The whole run for the given command-line arguments (without the program's name): banner,
// data file, report or fatal message. Returns the exit status.
int sawplan_run(std::span<const std::string> arguments, const OpenDataFile& open, std::ostream& out);

}  // namespace sawplan
