#include "first_line.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace cutopt {

namespace {

// Enough for any header row; a first line longer than this is no header.
constexpr std::size_t most_peeked = 8192;

struct Peeked {
    std::string bytes;
    std::size_t given = 0;
};

// The first line of the bytes that holds more than blanks, or nothing if none has ended yet.
std::optional<std::string> first_line_in(std::string_view bytes, bool ended) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a spreadsheet's byte order mark
    for (;;) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos && !ended && bytes.size() < most_peeked) return std::nullopt;
        std::string_view line = bytes.substr(0, end);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos || end == std::string_view::npos) {
            return std::string(line.substr(0, most_peeked));
        }
        bytes.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<FirstLine> peek_first_line(sawplan::ReadChunk read) {
    auto peeked = std::make_shared<Peeked>();
    std::optional<std::string> line;
    char buffer[4096];
    while (!line) {
        const auto got = read(buffer, sizeof buffer);
        if (!got) return std::nullopt;
        peeked->bytes.append(buffer, *got);
        line = first_line_in(peeked->bytes, *got == 0 || peeked->bytes.size() >= most_peeked);
    }
    sawplan::ReadChunk again = [peeked, read = std::move(read)](char* out, std::size_t size) -> std::optional<std::size_t> {
        if (peeked->given < peeked->bytes.size()) {
            const std::size_t n = std::min(size, peeked->bytes.size() - peeked->given);
            std::copy_n(peeked->bytes.data() + peeked->given, n, out);
            peeked->given += n;
            return n;
        }
        return read(out, size);
    };
    return FirstLine{std::move(*line), std::move(again)};
}

}  // namespace cutopt
