#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace cutopt {

// Writes a file whole or not at all: a regular file (or a new one) is written beside itself under
// a temporary name and renamed over it only once every byte is on disk, so that a write that
// fails midway (a full disk, a file-size limit) leaves the old file as it was. A device or a FIFO
// is written directly. Returns why the write failed, if it did.
std::optional<std::string> write_whole_file(const std::string& path, const std::function<void(std::ostream&)>& write);

// Whether two paths name one file that exists.
bool same_file(const std::string& a, const std::string& b);

}  // namespace cutopt
