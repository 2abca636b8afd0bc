/*
 * Reads a cut file: the first data line holds the stock length and each later one a count and a
 * piece length, both lengths read by scan_length. read_cut_lines hands each piece line to the
 * caller's callback and returns the stock length or the first Fatal; read_cut_file uses it to fill
 * a Job with one entry per piece. With a warning callback, skipped lines and letters right behind
 * a number are reported.
 */
#include "cut_file.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "data_line.h"
#include "thousandths.h"

namespace sawplan {

namespace {

struct PieceLine {
    std::uint32_t count = 0;
    std::uint32_t length = 0;
    std::size_t end = 0;  // where the length's text ends in the line
};

// "count,length": an unsigned count of at most 65535 with no minus sign, a comma right
// behind it, and a length; anything after the length is ignored.
std::optional<PieceLine> scan_piece_line(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos) return std::nullopt;
    if (line[at] == '+') ++at;
    const std::size_t digits = at;
    std::uint64_t count = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        // Clamping at 65536 keeps a long digit run from overflowing while still failing the limit:
        // "99999999999999999999" reads as 65536 and is rejected.
        count = std::min<std::uint64_t>(count * 10 + static_cast<std::uint64_t>(line[at] - '0'), 65536);
    }
    // A count needs a digit and a comma right after it, so "3 ,12" and "-3,12" fail.
    if (at == digits || count > 65535 || at == line.size() || line[at] != ',') return std::nullopt;
    const LengthScan length = scan_length(line.substr(at + 1));
    if (length.error != LengthError::none) return std::nullopt;
    // end is measured from the line's start: past the comma, plus where the length's text ended.
    return PieceLine{static_cast<std::uint32_t>(count), length.thousandths, at + 1 + length.end};
}

Fatal with_line(std::string_view what, std::string_view line, std::size_t line_number) {
    return {"BADDATFILE : " + std::string(what) + "\nOffending line: " + std::string(line), line_number};
}

// A letter right behind a number is more likely a typo ("24OO") than a note ("24 feet").
void warn_of_text_behind(std::string_view line, std::size_t end, std::size_t number, const Warn& warn) {
    // The cast keeps bytes above 127 from reaching isalpha as negative values.
    if (!warn || end >= line.size() || !std::isalpha(static_cast<unsigned char>(line[end]))) return;
    // Trailing line ends are cut so the quoted line stays on one line.
    const std::string_view text = line.substr(0, line.find_last_not_of("\r\n") + 1);
    warn(number, "text right behind a number is not read: \"" + std::string(text) + "\"");
}

std::variant<std::uint32_t, Fatal> read_lines(DataLines& lines, const TakePieces& take, bool longer_allowed, const Warn& warn) {
    const auto stock_line = lines.read_data_line();
    const LengthScan stock = stock_line ? scan_length(*stock_line) : LengthScan{0, 0, LengthError::no_number};
    const std::size_t stock_line_number = stock_line ? lines.line_number() : 0;
    if (stock.error != LengthError::none) return Fatal{"BADDATFILE : Stock length read error.", stock_line_number};
    if (stock.thousandths == 0) return Fatal{"BADDATFILE : Standard length must be greater than 0.", stock_line_number};
    // Reached only with a stock line, since a missing one has already returned.
    warn_of_text_behind(*stock_line, stock.end, stock_line_number, warn);

    while (const auto line = lines.read_data_line()) {
        const auto piece = scan_piece_line(*line);
        if (!piece) return with_line("Piece info read error.", *line, lines.line_number());
        warn_of_text_behind(*line, piece->end, lines.line_number(), warn);
        // Unless allowed, a piece longer than the stock is fatal; a count of 0 lets such a line
        // through.
        if (!longer_allowed && piece->count > 0 && piece->length > stock.thousandths) {
            return with_line("Piece longer than standard length.", *line, lines.line_number());
        }
        take(piece->count, piece->length);
    }
    return stock.thousandths;
}

}  // namespace

std::variant<std::uint32_t, Fatal> read_cut_lines(ReadChunk file, const std::string& path, const TakePieces& take,
                                                  bool longer_allowed, const Warn& warn) {
    SkippedLine skipped;
    if (warn) {
        // Warns of each line DataLines skips, unless it is blank or its first non-blank character
        // is ';'.
        skipped = [&warn](std::string_view line, std::size_t number) {
            const std::size_t data = line.find_first_not_of(" \t\r\n");
            if (data != std::string_view::npos && line[data] != ';') warn(number, "line skipped: it starts with a blank");
        };
    }
    DataLines lines(std::move(file), skipped);
    try {
        return read_lines(lines, take, longer_allowed, warn);
    } catch (const ReadFailure&) {
        return Fatal{"NOINPUT : Couldn't read input file \"" + path + "\"\n"};
    }
}

std::variant<Job, Fatal> read_cut_file(ReadChunk file, const std::string& path) {
    Job job;
    auto read = read_cut_lines(std::move(file), path, [&job](std::uint32_t count, std::uint32_t length) {
        // Appends count copies of the length; a count of 0 adds nothing.
        job.pieces.insert(job.pieces.end(), count, length);
    });
    if (auto* fatal = std::get_if<Fatal>(&read)) return std::move(*fatal);
    job.standard_length = std::get<std::uint32_t>(read);
    return job;
}

}  // namespace sawplan
