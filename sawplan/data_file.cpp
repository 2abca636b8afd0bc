/*
 * Turns a path or a byte buffer into a ReadChunk. A file's descriptor is held through a shared
 * pointer that the returned function captures, so every copy of that function reads the same
 * descriptor, and it is closed when the last copy is destroyed.
 */
#include "data_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sawplan {

namespace {

struct Descriptor {
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd); }
    int fd;
};

bool is_directory(int fd) {
    struct stat info {};
    // A failed fstat counts like a directory, so the path is refused.
    return ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<ReadChunk> open_data_file(const std::string& path) {
    auto file = std::make_shared<Descriptor>(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file->fd < 0 || is_directory(file->fd)) return std::nullopt;
    // Non-blocking only for the open: reads of a pipe wait for their data.
    const int flags = ::fcntl(file->fd, F_GETFL);
    if (flags >= 0) ::fcntl(file->fd, F_SETFL, flags & ~O_NONBLOCK);
    return ReadChunk([file](char* buffer, std::size_t size) -> std::optional<std::size_t> {
        ssize_t n = 0;
        // A read interrupted by a signal is retried; any other failure is reported as nothing.
        do {
            n = ::read(file->fd, buffer, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return std::nullopt;
        return static_cast<std::size_t>(n);
    });
}

ReadChunk memory_data_file(std::string_view bytes) {
    // The view shrinks inside the mutable copy, so once it is used up every call returns 0; the
    // bytes must outlive the returned function.
    return [bytes](char* buffer, std::size_t size) mutable -> std::optional<std::size_t> {
        const std::size_t n = std::min(size, bytes.size());
        std::copy_n(bytes.data(), n, buffer);
        bytes.remove_prefix(n);
        return n;
    };
}

}  // namespace sawplan
