/*
 * Turns the data file's lines into a Job. read_remnant_file trims each piece DataLines gives,
 * stops at an ENDOFDATA marker, skips empty lines and those starting with a semicolon, and hands
 * the rest to a Reader. The Reader's section moves from the kerf line to remnant lines and, after
 * a remnant count of 0, to piece lines. The first Stop a line yields ends the read with that
 * line's number; otherwise finish sorts remnants and pieces longest first. A failing source
 * becomes a Stop naming the data file.
 */
#include "job_reader.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "data_lines.h"
#include "decimal_field.h"

namespace remnant {

namespace {

enum class Section { kerf, remnants, pieces };

// Cuts fields the way strtok does: leading delimiters are skipped, and a field ends at
// the next delimiter, which is consumed.
class Fields {
public:
    explicit Fields(std::string_view line) : rest_(line) {}

    // Example: on "3, 12.5;x", next(",") gives "3" and leaves " 12.5;x"; next(";\n") then gives "
    // 12.5", whose blank leading_number skips, and leaves "x".
    std::optional<std::string_view> next(std::string_view delimiters) {
        const auto start = rest_.find_first_not_of(delimiters);
        if (start == std::string_view::npos) {
            rest_ = {};
            return std::nullopt;
        }
        rest_.remove_prefix(start);
        const auto end = rest_.find_first_of(delimiters);
        const auto field = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        return field;
    }

private:
    std::string_view rest_;
};

std::string_view trim(std::string_view line) {
    constexpr std::string_view white = " \t\n\v\f\r";
    const auto first = line.find_first_not_of(white);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(white) - first + 1);
}

float to_length(std::string_view field) { return static_cast<float>(leading_number(field)); }

// Sums at long double precision and rounds to float once per addition.
float add_rounded(float total, long double amount) { return static_cast<float>(total + amount); }

Stop missing_field(std::string_view line) {
    return {"Missing field in data line: " + std::string(line) + "\n", 1};
}

Stop too_many_items() { return {"More than maximum (100) data items in data file\n", 1}; }

// The count field that starts a remnant or piece line, read as a real and truncated toward
// zero; it must fit in 16 bits.
std::variant<int, Stop> count_of(Fields& fields, std::string_view line) {
    const auto field = fields.next(",");
    if (!field) return missing_field(line);
    const double count = std::trunc(leading_number(*field));
    // The negated test also rejects infinity, so "1e999" fails; 3.9 becomes 3 and -0.5 becomes 0.
    if (!(count >= -32768.0 && count <= 32767.0)) {
        return Stop{"Count out of range in data file: " + std::string(line) + "\n", 1};
    }
    return static_cast<int>(count);
}

class Reader {
public:
    std::optional<Stop> take(std::string_view line, std::size_t number) {
        number_ = number;
        switch (section_) {
        case Section::kerf: return take_kerf(line);
        case Section::remnants: return take_remnant(line);
        case Section::pieces: return take_piece(line);
        }
        return std::nullopt;
    }

    Job finish() {
        std::vector<std::size_t> order(job_.remnants.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Sorting indices keeps each remnant paired with its line number while the lengths are
        // reordered.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return job_.remnants[a] > job_.remnants[b]; });
        std::vector<float> remnants;
        std::vector<std::size_t> lines;
        for (const std::size_t r : order) {
            remnants.push_back(job_.remnants[r]);
            lines.push_back(job_.remnant_lines[r]);
        }
        job_.remnants = std::move(remnants);
        job_.remnant_lines = std::move(lines);
        std::stable_sort(job_.pieces.begin(), job_.pieces.end(),
                         [](const PieceType& a, const PieceType& b) { return a.length > b.length; });
        // The job is moved out, so finish belongs once at the end of the read.
        return std::move(job_);
    }

private:
    std::optional<Stop> take_kerf(std::string_view line) {
        // The kerf is the first field before a comma, semicolon or line feed; the rest of the line
        // is ignored.
        const auto field = Fields(line).next(",;\n");
        if (!field) return missing_field(line);
        job_.kerf = to_length(*field);
        job_.kerf_line = number_;
        section_ = Section::remnants;
        return std::nullopt;
    }

    std::optional<Stop> take_remnant(std::string_view line) {
        Fields fields(line);
        const auto count = count_of(fields, line);
        if (const auto* stop = std::get_if<Stop>(&count)) return *stop;
        const int n = std::get<int>(count);
        // A count of 0 ends the remnant list and needs no length field; a negative count adds no
        // remnant but still raises largest_remnant.
        if (n == 0) {
            section_ = Section::pieces;
            return std::nullopt;
        }
        const auto length_field = fields.next(";\n");
        if (!length_field) return missing_field(line);
        const float length = to_length(*length_field);
        job_.largest_remnant = std::max(job_.largest_remnant, length);
        for (int i = 0; i < n; ++i) {
            job_.total_remnant_length = add_rounded(job_.total_remnant_length, length);
            job_.remnants.push_back(length);
            job_.remnant_lines.push_back(number_);
            // Checked after each copy, so a line with count 150 stops at the hundredth remnant.
            if (job_.remnants.size() > max_items) return too_many_items();
        }
        return std::nullopt;
    }

    std::optional<Stop> take_piece(std::string_view line) {
        Fields fields(line);
        const auto count = count_of(fields, line);
        if (const auto* stop = std::get_if<Stop>(&count)) return *stop;
        const auto length_field = fields.next(";\n");
        if (!length_field) return missing_field(line);
        const PieceType piece{std::get<int>(count), to_length(*length_field), number_};
        // Negative counts are kept: they lower total_piece_count and subtract from both length
        // totals.
        const long double n = piece.count;
        job_.pieces.push_back(piece);
        job_.total_piece_count += piece.count;
        // Example: kerf 0.125 and 4 pieces of 10 add 40 here and 4 × 10.125 = 40.5 to
        // total_with_kerf.
        job_.total_required_length = add_rounded(job_.total_required_length, n * piece.length);
        job_.total_with_kerf =
            add_rounded(job_.total_with_kerf, n * (static_cast<long double>(piece.length) + job_.kerf));
        // Each piece line is one item whatever its count, unlike remnants, which count per copy.
        if (job_.pieces.size() > max_items) return too_many_items();
        return std::nullopt;
    }

    Section section_ = Section::kerf;
    std::size_t number_ = 0;  // the line being read
    Job job_;
};

}  // namespace

std::variant<Job, Stop> read_remnant_file(ByteSource& file) {
    DataLines lines(file);
    Reader reader;
    try {
        while (const auto piece = lines.next()) {
            const std::string_view line = trim(*piece);
            // The marker anywhere in a line, even a comment line, ends the data; later lines are
            // never read.
            if (line.find("ENDOFDATA") != std::string_view::npos) break;
            if (line.empty() || line.front() == ';') continue;
            if (auto stop = reader.take(line, lines.line_number())) {
                stop->line = lines.line_number();
                return *std::move(stop);
            }
        }
    } catch (const ReadError&) {
        // A ReadError ends the read at once, and whatever was gathered so far is dropped.
        return Stop{"ERROR READING DATA FILE: " + std::string(data_file_name) + "\n", 1};
    }
    return reader.finish();
}

}  // namespace remnant
