#include "csv_job_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>

#include "csv_row.h"
#include "piece_name.h"

namespace cutopt {

namespace {

// Rows are short; these bounds keep a hostile file from holding much memory.
constexpr std::size_t longest_row = 1000;
constexpr std::size_t most_rows = 100000;
constexpr std::uint64_t length_limit = std::uint64_t{1} << 32;
constexpr std::array<std::string_view, 5> header = {"kind", "name", "count", "length", "price"};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A whole number below 2^32: digits only, no sign.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value >= length_limit) return std::nullopt;
    return value;
}

// A decimal with at most three places, as whole thousandths below 2^32.
std::optional<std::uint64_t> thousandths(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view part = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if ((whole.empty() && part.empty()) || part.size() > 3) return std::nullopt;
    const auto units = whole.empty() ? std::optional<std::uint64_t>(0) : whole_number(whole);
    const auto fraction = part.empty() ? std::optional<std::uint64_t>(0) : whole_number(part);
    if (!units || !fraction) return std::nullopt;
    std::uint64_t scaled = *fraction;
    for (std::size_t d = part.size(); d < 3; ++d) scaled *= 10;
    const std::uint64_t value = *units * 1000 + scaled;
    if (value >= length_limit) return std::nullopt;
    return value;
}

std::string long_row_message() {
    return "the row is longer than " + std::to_string(longest_row) + " characters";
}

const char* const length_rule = "a number above 0 with at most three decimals, below 4294967.296";

class Reader {
public:
    std::optional<DataError> row(std::size_t line, std::string_view text) {
        if (text.size() > longest_row) return DataError{line, long_row_message()};
        if (text.find_first_not_of(", \t") == std::string_view::npos) return std::nullopt;  // a blank row
        auto split = split_csv_row(text);
        if (const auto* error = std::get_if<RowError>(&split)) return DataError{line, error->message};
        auto& fields = std::get<std::vector<std::string>>(split);
        if (std::ranges::all_of(fields, &std::string::empty)) return std::nullopt;
        if (!header_seen_) return read_header(line, fields);
        if (++rows_ > most_rows) return DataError{line, "more than " + std::to_string(most_rows) + " rows"};
        if (fields.size() == 4) fields.emplace_back();
        if (fields.size() != 5) {
            return DataError{line, "expected 5 fields (kind,name,count,length,price), found " + std::to_string(fields.size())};
        }
        const std::string kind = lower(fields[0]);
        if (kind == "piece") return piece(line, fields);
        if (kind == "stock") return stock(line, fields);
        return DataError{line, "the kind must be piece or stock"};
    }

    std::variant<Job, DataError> finish() {
        if (!header_seen_) return DataError{1, header_message()};
        Job job;
        job.csv = true;
        for (const auto& [length, count] : rack_) job.stock.push_back({Source::remnant, length, count, 0, false});
        job.remnants = !rack_.empty();
        job.stock.insert(job.stock.end(), bought_.begin(), bought_.end());
        std::map<std::uint64_t, std::uint64_t, std::greater<>> lengths;
        for (const NamedPieces& named : named_) lengths[named.length] += named.count;
        for (const auto& [length, count] : lengths) {
            if (count > 0) job.pieces.push_back({length, count});
        }
        job.named = std::move(named_);
        return job;
    }

private:
    static std::string header_message() {
        return "the first row must be the header kind,name,count,length,price";
    }

    std::optional<DataError> read_header(std::size_t line, const std::vector<std::string>& fields) {
        if (fields.size() != header.size()) return DataError{line, header_message()};
        for (std::size_t f = 0; f < header.size(); ++f) {
            if (lower(fields[f]) != header[f]) return DataError{line, header_message()};
        }
        header_seen_ = true;
        return std::nullopt;
    }

    std::optional<DataError> piece(std::size_t line, const std::vector<std::string>& fields) {
        if (auto problem = piece_name_problem(fields[1])) return DataError{line, *problem};
        if (const auto seen = first_line_.find(fields[1]); seen != first_line_.end()) {
            return DataError{line, "the piece name \"" + fields[1] + "\" is on line " + std::to_string(seen->second) + " too"};
        }
        const auto count = whole_number(fields[2]);
        if (!count) return DataError{line, "a piece count must be a whole number below 4294967296"};
        const auto length = thousandths(fields[3]);
        if (!length || *length == 0) return DataError{line, std::string("a piece length must be ") + length_rule};
        if (!fields[4].empty()) return DataError{line, "a piece has no price: leave the price empty"};
        first_line_.emplace(fields[1], line);
        named_.push_back({fields[1], *length, *count});
        return std::nullopt;
    }

    std::optional<DataError> stock(std::size_t line, const std::vector<std::string>& fields) {
        if (!fields[1].empty()) return DataError{line, "stock has no name: leave the name empty"};
        const bool unlimited = lower(fields[2]) == "unlimited";
        const auto count = unlimited ? std::optional<std::uint64_t>(0) : whole_number(fields[2]);
        if (!count) return DataError{line, "a stock count must be unlimited or a whole number below 4294967296"};
        const auto length = thousandths(fields[3]);
        if (!length || *length == 0) return DataError{line, std::string("a stock length must be ") + length_rule};
        if (!unlimited) {
            if (!fields[4].empty()) return DataError{line, "counted stock is in hand and has no price: leave the price empty"};
            if (*count > 0) rack_[*length] += *count;
            return std::nullopt;
        }
        const auto price = fields[4].empty() ? length : thousandths(fields[4]);
        if (!price) return DataError{line, "a price must be a number with at most three decimals, below 4294967.296"};
        bought_.push_back({Source::bought, *length, std::nullopt, *price, !fields[4].empty()});
        return std::nullopt;
    }

    bool header_seen_ = false;
    std::size_t rows_ = 0;  // after the header
    std::vector<NamedPieces> named_;
    std::unordered_map<std::string, std::size_t> first_line_;
    // Counted stock of one length is one kind, longest first.
    std::map<std::uint64_t, std::uint64_t, std::greater<>> rack_;
    std::vector<StockKind> bought_;
};

}  // namespace

std::variant<Job, DataError> read_csv_job(const sawplan::ReadChunk& read) {
    Reader reader;
    std::string row;
    std::size_t line = 1;
    bool too_long = false;
    const auto end_row = [&]() -> std::optional<DataError> {
        if (line == 1 && row.rfind("\xEF\xBB\xBF", 0) == 0) row.erase(0, 3);  // a spreadsheet's byte order mark
        if (!row.empty() && row.back() == '\r') row.pop_back();
        auto error = too_long ? DataError{line, long_row_message()} : reader.row(line, row);
        row.clear();
        too_long = false;
        ++line;
        return error;
    };
    std::array<char, 65536> buffer;
    while (true) {
        const auto got = read(buffer.data(), buffer.size());
        if (!got) return DataError{0, "cannot read the data file"};
        if (*got == 0) break;
        const char* const stop = buffer.data() + *got;
        for (const char* at = buffer.data(); at < stop;) {
            const char* end = std::find(at, stop, '\n');
            // A row is kept only up to a little past the longest allowed, whatever the file holds.
            const std::size_t room = longest_row + 2 - std::min(row.size(), longest_row + 2);
            too_long = too_long || static_cast<std::size_t>(end - at) > room;
            row.append(at, std::min(static_cast<std::size_t>(end - at), room));
            if (end == stop) break;
            if (auto error = end_row()) return *error;
            at = end + 1;
        }
    }
    if (!row.empty()) {
        if (auto error = end_row()) return *error;
    }
    return reader.finish();
}

}  // namespace cutopt
