#pragma once

#include <variant>

#include "byte_source.h"
#include "job.h"

namespace remnant {

inline constexpr const char* data_file_name = "REMNANT.DAT";

// Reads the kerf line, the remnant lines up to the one with count 0, and the piece lines,
// then sorts remnants and piece types longest first (equal lengths keep file order).
std::variant<Job, Stop> read_remnant_file(ByteSource& file);

}  // namespace remnant
