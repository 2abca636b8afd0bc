/*
 * Buffers the source 64 KiB at a time; peek gives raw bytes, get turns them into text-mode
 * characters, and next gathers at most max_read of them into a piece.
 */
#include "data_lines.h"

namespace remnant {

bool DataLines::fill() {
    if (at_end_) return false;
    const auto n = source_.read(buffer_);
    if (!n) throw ReadError();
    pos_ = 0;
    end_ = *n;
    at_end_ = *n == 0;
    return !at_end_;
}

int DataLines::peek() {
    if (pos_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
}

int DataLines::get() {
    const int c = peek();
    // Setting end_ to pos_ makes every later call return -1 without reading the source again.
    if (c < 0 || c == 0x1A) {
        at_end_ = true;
        end_ = pos_;
        return -1;
    }
    ++pos_;
    if (c == '\r' && peek() == '\n') {
        ++pos_;
        return '\n';
    }
    return c;
}

std::optional<std::string_view> DataLines::next() {
    line_.clear();
    // Pieces of one long line share its number, since only line feeds advance the count.
    line_number_ = line_feeds_ + 1;
    while (line_.size() < max_read) {
        const int c = get();
        if (c < 0) break;
        line_.push_back(static_cast<char>(c));
        if (c == '\n') {
            ++line_feeds_;
            break;
        }
    }
    if (line_.empty()) return std::nullopt;
    // The line is a C string to the code that reads it: a NUL byte ends its text.
    return std::string_view(line_).substr(0, line_.find('\0'));
}

}  // namespace remnant
