#pragma once

#include <optional>
#include <string>

#include "data_file.h"

namespace cutopt {

// The start of a stream read up to its first line that is not blank, so that its kind can be
// told before it is read (standard input cannot be read twice), and a reader that gives those
// bytes again, then the rest. Nothing when the stream fails to read.
struct FirstLine {
    std::string line;  // without its line end; at most a few kilobytes of it
    sawplan::ReadChunk read;
};

std::optional<FirstLine> peek_first_line(sawplan::ReadChunk read);

}  // namespace cutopt
