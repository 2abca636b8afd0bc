#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cutopt {

namespace {

std::string error_text(int error) { return std::strerror(error != 0 ? error : EIO); }

std::optional<std::string> write_directly(const std::string& path, const std::function<void(std::ostream&)>& write) {
    errno = 0;
    std::ofstream file(path, std::ios::binary);
    if (file) write(file);
    if (!file.flush()) return error_text(errno);
    return std::nullopt;
}

// The mode a new file gets from the process's mask, as the shell would create it.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Every byte of the file on disk, so that the rename never publishes a file still in the cache.
bool synced(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

std::optional<std::string> write_and_rename(const std::string& target, mode_t mode,
                                            const std::function<void(std::ostream&)>& write) {
    // Beside the target, so that the rename stays within one file system.
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::string temporary = ((folder.empty() ? std::filesystem::path(".") : folder) / ".cutopt-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return error_text(errno);
    ::fchmod(fd, mode);
    ::close(fd);
    const auto failed = [&](int error) {
        ::unlink(temporary.c_str());
        return error_text(error);
    };
    errno = 0;
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (file) write(file);
    if (!file.flush()) return failed(errno);
    file.close();
    if (file.fail()) return failed(errno);
    if (!synced(temporary) || ::rename(temporary.c_str(), target.c_str()) != 0) return failed(errno);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, const std::function<void(std::ostream&)>& write) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return error_text(errno);
        return write_and_rename(path, new_file_mode(), write);
    }
    if (S_ISDIR(status.st_mode)) return error_text(EISDIR);
    if (!S_ISREG(status.st_mode)) return write_directly(path, write);
    // A link is followed: the file it names is replaced, and the link stays.
    std::error_code ignored;
    const std::filesystem::path target = std::filesystem::canonical(path, ignored);
    if (::access(path.c_str(), W_OK) != 0) return error_text(errno);
    return write_and_rename(target.empty() ? path : target.string(), status.st_mode & 07777, write);
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace cutopt
