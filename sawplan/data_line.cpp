/*
 * Splits a ReadChunk's bytes into data lines in layers: peek_byte refills a 64 KiB chunk,
 * next_char applies the text-mode rules on it, and read_piece gathers characters into the reused
 * line_ buffer that read_data_line filters and hands out.
 */
#include "data_line.h"

#include <string_view>

namespace sawplan {

int DataLines::peek_byte() {
    if (pos_ == size_) {
        if (ended_) return -1;
        const auto n = read_(chunk_.data(), chunk_.size());
        if (!n) throw ReadFailure();
        pos_ = 0;
        size_ = *n;
        ended_ = *n == 0;
        if (ended_) return -1;
    }
    return static_cast<unsigned char>(chunk_[pos_]);
}

int DataLines::next_char() {
    const int c = peek_byte();
    if (c == 0x1A) {
        ended_ = true;
        // Shrinking the chunk to the current position makes every later peek see the end without
        // reading past 0x1A.
        size_ = pos_;
    }
    if (c < 0 || c == 0x1A) return -1;
    ++pos_;
    // A lone carriage return stays a character; the peek may refill the chunk, so a pair split
    // across two reads is still joined.
    if (c == '\r' && peek_byte() == '\n') {
        ++pos_;
        return '\n';
    }
    return c;
}

// One read of at most 219 characters, up to and including a line feed; false at the end.
bool DataLines::read_piece() {
    line_.clear();
    line_number_ = line_feeds_ + 1;
    // A line longer than longest_read comes back over several calls with the same line number,
    // since line_feeds_ only grows at a line feed.
    while (line_.size() < longest_read) {
        const int c = next_char();
        if (c < 0) break;
        line_.push_back(static_cast<char>(c));
        if (c == '\n') {
            ++line_feeds_;
            break;
        }
    }
    if (line_.empty()) return false;
    // What follows a NUL byte is not part of the line's text.
    if (const auto nul = line_.find('\0'); nul != std::string::npos) line_.resize(nul);
    return true;
}

std::optional<std::string_view> DataLines::read_data_line() {
    for (;;) {
        if (!read_piece()) return std::nullopt;
        const bool skipped = line_.empty() || std::string_view(" \n\t;").find(line_.front()) != std::string_view::npos;
        if (!skipped) break;
        // Only lines led by a space or tab are reported; lines led by a line feed or ';' are
        // skipped silently.
        if (skipped_ && (line_.front() == ' ' || line_.front() == '\t')) skipped_(line_, line_number_);
    }
    if (line_.find("ENDOFDATA") != std::string::npos) return std::nullopt;
    return line_;
}

}  // namespace sawplan
