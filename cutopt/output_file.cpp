#include "output_file.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cutopt {

namespace {

namespace fs = std::filesystem;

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

// The path with every symbolic link at its end followed, a dangling one too, as a shell's `>`
// follows them: where the file is written.
fs::path followed(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The temporary file being written, for a signal's handler to remove: a handler can reach nothing
// but what the process holds, so the path is kept here, set and cleared with the signals blocked.
constexpr std::array<int, 3> ending_signals{SIGINT, SIGTERM, SIGHUP};
char pending_temporary[4096];
volatile std::sig_atomic_t temporary_pending = 0;

extern "C" void remove_pending_temporary(int signal) {
    if (temporary_pending != 0) ::unlink(pending_temporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered once the handler returns: the process ends as the signal says
}

// While it lives, SIGINT, SIGTERM and SIGHUP remove the tracked temporary file before they end the
// process; a signal the process ignores stays ignored. Signals wait from its making until a
// file is tracked, so none finds a file made but not yet known.
class TemporaryOnSignal {
public:
    TemporaryOnSignal() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : ending_signals) sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &mask_);
        struct sigaction action {};
        action.sa_handler = remove_pending_temporary;
        action.sa_mask = set;
        for (std::size_t s = 0; s < ending_signals.size(); ++s) {
            ::sigaction(ending_signals[s], nullptr, &before_[s]);
            if (before_[s].sa_handler != SIG_IGN) ::sigaction(ending_signals[s], &action, nullptr);
        }
    }
    TemporaryOnSignal(const TemporaryOnSignal&) = delete;
    TemporaryOnSignal& operator=(const TemporaryOnSignal&) = delete;
    ~TemporaryOnSignal() {
        sigset_t all;
        sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, nullptr);
        temporary_pending = 0;
        for (std::size_t s = 0; s < ending_signals.size(); ++s) ::sigaction(ending_signals[s], &before_[s], nullptr);
        ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
    }

    void track(const std::string& path) {
        if (path.size() < sizeof pending_temporary) {
            std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
            temporary_pending = 1;
        }
        ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
    }

private:
    sigset_t mask_;
    std::array<struct sigaction, ending_signals.size()> before_{};
};

// The owner and group of a file replaced go to its replacement where the process may give them
// (as root, any; else the group, where the user is in it).
void give_owner(int fd, const struct stat& replaced) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0) return;
    if (::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0) return;
}

std::optional<std::string> write_and_rename(const std::string& target, mode_t mode, const struct stat* replaced,
                                            const std::function<void(std::ostream&)>& write) {
    // Beside the target, so that the rename stays within one file system.
    const fs::path folder = fs::path(target).parent_path();
    std::string temporary = ((folder.empty() ? fs::path(".") : folder) / ".cutopt-XXXXXX").string();
    TemporaryOnSignal on_signal;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return error_text(errno);
    on_signal.track(temporary);
    if (replaced) give_owner(fd, *replaced);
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

// Output into a descriptor, at its offset.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        for (const char* at = pbase(); at < pptr();) {
            const ssize_t written = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) {
                error_ = errno;
                return false;
            }
            at += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    int fd_;
    int error_ = 0;
    std::array<char, 65536> buffer_{};
};

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const std::string target = followed(path).string();
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT) return error_text(errno);
        return write_and_rename(target, new_file_mode(), nullptr, write);
    }
    if (S_ISDIR(status.st_mode)) return error_text(EISDIR);
    if (!S_ISREG(status.st_mode)) return write_directly(target, write);
    if (::access(target.c_str(), W_OK) != 0) return error_text(errno);
    return write_and_rename(target, status.st_mode & 07777, &status, write);
}

std::optional<int> open_stream(const std::string& path) {
    std::optional<int> fd;
    if (path == "/dev/stdout") fd = STDOUT_FILENO;
    if (path == "/dev/stderr") fd = STDERR_FILENO;
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string number = path.substr(prefix.size());
        if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) continue;
        fd = std::stoi(number);
    }
    if (!fd || ::fcntl(*fd, F_GETFD) == -1) return std::nullopt;
    return fd;
}

std::optional<std::string> write_to_stream(int descriptor, const std::function<void(std::ostream&)>& write) {
    DescriptorBuffer buffer(descriptor);
    std::ostream stream(&buffer);
    write(stream);
    if (!stream.flush()) return error_text(buffer.error());
    return std::nullopt;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error) && !error) return true;
    const fs::path first = fs::weakly_canonical(followed(a), error);
    if (error) return false;
    const fs::path second = fs::weakly_canonical(followed(b), error);
    return !error && first == second;
}

}  // namespace cutopt
