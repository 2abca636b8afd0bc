#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace remnant {

// Where the data file's bytes come from: a file on disk, or memory in tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The number of bytes read (0 at the end), or nothing when the read failed.
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    std::optional<std::size_t> read(std::span<char> buffer) override;

private:
    std::string_view rest_;
};

// Opens a file for reading; nothing when it cannot be opened or is a directory.
// A FIFO without a writer reads as empty instead of blocking the open.
std::unique_ptr<ByteSource> open_file_source(const std::string& path);

}  // namespace remnant
