#include "first_line.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace cutopt {

namespace {

// Enough for any header row: past this many bytes after the blank lines, the first line that
// holds more than empty fields is no header.
constexpr std::size_t most_peeked = 8192;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// What was read to tell the stream's kind, to be given again: a byte order mark, the blank lines
// after it (each given as an LF: both readers skip a blank line, and count it as one line), and
// the rest as it was read. So leading blank lines take no memory however many there are.
struct Peeked {
    std::string mark;
    std::uint64_t blank_lines = 0;
    std::string bytes;
    std::uint64_t given = 0;  // of the three, in that order

    std::size_t give(char* out, std::size_t size) {
        std::size_t n = 0;
        while (n < size && given < mark.size() + blank_lines + bytes.size()) {
            if (given < mark.size()) {
                out[n] = mark[given];
            } else if (given < mark.size() + blank_lines) {
                out[n] = '\n';
            } else {
                out[n] = bytes[given - mark.size() - blank_lines];
            }
            ++n;
            ++given;
        }
        return n;
    }
};

// A line of blanks alone, ended by LF or CR LF.
bool blank_line(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The first line of the bytes that holds more than blanks and empty fields (`,,,,` or `;;;;` as a
// spreadsheet writes an empty row; the CSV reader skips those too), lines ending at LF, CR LF or
// a CR alone; or nothing if none has ended yet.
std::optional<std::string> first_line_in(std::string_view bytes, bool ended) {
    for (;;) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos && !ended && bytes.size() < most_peeked) return std::nullopt;
        std::string_view line = bytes.substr(0, end);
        if (line.find_first_not_of(" \t\r,;") != std::string_view::npos || end == std::string_view::npos) {
            return std::string(line.substr(0, most_peeked));
        }
        bytes.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<FirstLine> peek_first_line(sawplan::ReadChunk read) {
    auto peeked = std::make_shared<Peeked>();
    std::optional<std::string> line;
    std::string blanks;  // read, and so far only the byte order mark and blank lines
    bool ended = false;
    char buffer[4096];
    while (!line) {
        const auto got = read(buffer, sizeof buffer);
        if (!got) return std::nullopt;
        ended = *got == 0;
        std::string& into = peeked->bytes.empty() ? blanks : peeked->bytes;
        into.append(buffer, *got);
        if (peeked->bytes.empty()) {
            if (peeked->blank_lines == 0 && peeked->mark.empty() && blanks.starts_with(byte_order_mark)) {
                peeked->mark = byte_order_mark;
                blanks.erase(0, byte_order_mark.size());
            }
            std::size_t at = 0;
            for (std::size_t end; (end = blanks.find('\n', at)) != std::string::npos && blank_line(std::string_view(blanks).substr(at, end - at));) {
                ++peeked->blank_lines;
                at = end + 1;
            }
            blanks.erase(0, at);
            // A mark still incomplete, or a blank line not yet ended, waits for more.
            const bool waiting = !ended && (blank_line(blanks) || byte_order_mark.starts_with(blanks)) && blanks.size() < most_peeked;
            if (waiting) continue;
            peeked->bytes = std::move(blanks);
            blanks.clear();
        }
        line = first_line_in(peeked->bytes, ended || peeked->bytes.size() >= most_peeked);
    }
    sawplan::ReadChunk again = [peeked, read = std::move(read)](char* out, std::size_t size) -> std::optional<std::size_t> {
        if (const std::size_t n = peeked->give(out, size); n > 0) return n;
        return read(out, size);
    };
    return FirstLine{std::move(*line), std::move(again)};
}

}  // namespace cutopt
