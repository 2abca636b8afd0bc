#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace cutopt {

// Writes a file whole or not at all: a regular file (or a new one) is written beside itself under
// a temporary name and renamed over it only once every byte is on disk, so that a write that
// fails midway (a full disk, a file-size limit) leaves the old file as it was. A symbolic link is
// followed, a dangling one too, so that the file it names is written and the link stays; a file
// replaced keeps its mode, and its owner and group where the process may give them. A device or
// a FIFO is written directly. SIGINT, SIGTERM or SIGHUP during the write removes the temporary
// file before the signal ends the process. Returns why the write failed, if it did.
std::optional<std::string> write_whole_file(const std::string& path, const std::function<void(std::ostream&)>& write);

// The descriptor of this process's that an output path names, when it names one that is open:
// /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N. Such a path is written through that
// stream at its offset, as the shell left it, never truncated or replaced.
std::optional<int> open_stream(const std::string& path);

// Writes through an open descriptor, at its offset. Returns why the write failed, if it did.
std::optional<std::string> write_to_stream(int descriptor, const std::function<void(std::ostream&)>& write);

// Whether two paths name one file, whether or not it exists yet: by any link, hard or symbolic
// (a dangling one to where it points), or spelling.
bool same_file(const std::string& a, const std::string& b);

}  // namespace cutopt
