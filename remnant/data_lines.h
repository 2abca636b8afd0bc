#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "byte_source.h"

namespace remnant {

struct ReadError : std::runtime_error {
    ReadError() : std::runtime_error("read error") {}
};

// Splits a data file into the pieces a text-mode read of at most 80 characters gives:
// a carriage return directly before a line feed is dropped, a byte 0x1A ends the file,
// and a longer line comes out in several pieces, each handled as a line of its own.
class DataLines {
public:
    static constexpr std::size_t max_read = 80;

    explicit DataLines(ByteSource& source) : source_(source) {}

    // The next piece, up to and including its line feed; nothing at the end of the file.
    // The text stays valid until the next call. Throws ReadError when the source fails.
    std::optional<std::string_view> next();

    // The line of the file, counted from 1, that the last piece came from.
    std::size_t line_number() const { return line_number_; }

private:
    int get();   // the next text-mode character, or -1 at the end
    int peek();  // the next raw byte, or -1 at the end
    bool fill();

    ByteSource& source_;
    std::array<char, 65536> buffer_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    std::string line_;
    std::size_t line_number_ = 0;
    std::size_t line_feeds_ = 0;
};

}  // namespace remnant
