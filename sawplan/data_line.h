#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data_file.h"

namespace sawplan {

struct ReadFailure : std::runtime_error {
    ReadFailure() : std::runtime_error("read failure") {}
};

// A line skipped for starting with a space or a tab, and its number: a reader may want to say so.
using SkippedLine = std::function<void(std::string_view line, std::size_t number)>;

// The data lines of a file read in text mode (a carriage return before a line feed is
// dropped, a byte 0x1A ends the file), at most 219 characters at a time.
class DataLines {
public:
    static constexpr std::size_t longest_read = 219;

    explicit DataLines(ReadChunk read, SkippedLine skipped = {})
        : read_(std::move(read)), skipped_(std::move(skipped)), chunk_(1 << 16) {}

    // The next data line with its line end, if it has one. Lines that start with a space, a
    // tab, a line feed or ';', and empty ones, are skipped. Nothing at the end of the file or
    // at a line containing "ENDOFDATA". The text stays valid until the next call. Throws
    // ReadFailure when the file cannot be read.
    std::optional<std::string_view> read_data_line();

    // The line of the file, counted from 1, that the last data line came from.
    std::size_t line_number() const { return line_number_; }

private:
    bool read_piece();
    int next_char();
    int peek_byte();

    ReadChunk read_;
    SkippedLine skipped_;
    std::vector<char> chunk_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
    std::string line_;
    std::size_t line_number_ = 0;
    std::size_t line_feeds_ = 0;
};

}  // namespace sawplan
