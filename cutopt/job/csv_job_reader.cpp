#include "csv_job_reader.h"

#include <algorithm>
#include <utility>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>

#include "csv_header.h"
#include "csv_row.h"
#include "piece_name.h"
#include "../utf8.h"

namespace cutopt {

namespace {

// Rows are short; these bounds keep a hostile file from holding much memory.
constexpr std::size_t longest_row = 1000;
constexpr std::size_t most_rows = 100000;
constexpr std::uint64_t length_limit = std::uint64_t{1} << 32;
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A value as a message quotes it: control bytes as '?', bytes that are not UTF-8 replaced, and
// cut short past 40 bytes.
std::string found(std::string_view value) {
    constexpr std::size_t longest_quote = 40;
    const bool cut = value.size() > longest_quote;
    const std::string text = printable(value.substr(0, longest_quote));
    return " (found \"" + text + (cut ? "...\")" : "\")");
}

// A whole number below 2^32: digits only, no sign.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value >= length_limit) return std::nullopt;
    return value;
}

// A count: a whole number, which a spreadsheet may write with a fraction of zeros ("4.0").
std::optional<std::uint64_t> count_value(std::string_view text) {
    const std::size_t mark = text.find('.');
    if (mark != std::string_view::npos) {
        if (text.substr(mark + 1).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        text = text.substr(0, mark);
    }
    return whole_number(text);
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

// A row's fields by the columns the job reads; a column the header does not name is empty.
using Fields = std::array<std::string, column_count>;

std::string& at(Fields& fields, Column column) { return fields[static_cast<std::size_t>(column)]; }

class Reader {
public:
    // A row of the file, and whether a line break ended it (a quote open at its end then means a
    // cell that runs onto the next line).
    std::optional<DataError> row(std::size_t line, std::string_view text, bool line_ended) {
        if (text.size() > longest_row) return DataError{line, long_row_message()};
        if (!layout_) return header(line, text);
        const std::string blanks = std::string(1, layout_->separator) + " \t";
        if (text.find_first_not_of(blanks) == std::string_view::npos) return std::nullopt;  // a blank row
        auto split = split_csv_row(text, layout_->separator);
        if (const auto* error = std::get_if<RowError>(&split)) {
            if (error->open_quote && line_ended) return DataError{line, "a quoted cell runs onto the next line: a cell cannot hold a line break"};
            return DataError{line, error->message};
        }
        auto& cells = std::get<std::vector<std::string>>(split);
        if (std::ranges::all_of(cells, &std::string::empty)) return std::nullopt;
        if (++rows_ > most_rows) return DataError{line, "more than " + std::to_string(most_rows) + " rows"};
        Fields fields;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c >= layout_->fields.size()) {
                if (cells[c].empty()) continue;  // a spreadsheet's trailing empty columns
                return DataError{line, "the row has more fields than the header names" + found(cells[c])};
            }
            if (layout_->fields[c]) at(fields, *layout_->fields[c]) = std::move(cells[c]);
        }
        const std::string kind = lower(at(fields, Column::kind));
        if (kind == "piece") return piece(line, fields);
        if (kind == "stock") return stock(line, fields);
        return DataError{line, "the kind must be piece or stock" + found(at(fields, Column::kind))};
    }

    std::variant<Job, DataError> finish() {
        if (!layout_) return DataError{1, header_message()};
        Job job;
        job.csv = true;
        for (const auto& [kind, count] : rack_) job.stock.push_back({Source::remnant, kind.first, count, 0, false, kind.second});
        job.remnants = !rack_.empty();
        job.stock.insert(job.stock.end(), bought_.begin(), bought_.end());
        std::map<std::uint64_t, std::uint64_t, std::greater<>> lengths;
        for (const NamedPieces& named : named_) lengths[named.length] += named.count;
        for (const auto& [length, count] : lengths) {
            if (count > 0) job.pieces.push_back({length, count});
        }
        job.named = std::move(named_);
        job.names = std::move(names_);
        if (layout_->materials) job.materials = std::move(materials_);
        return job;
    }

private:
    static std::string header_message() {
        return "the first row must be a header naming the columns kind, name, count and length (price may follow)";
    }

    // The first row that is not blank is the header.
    std::optional<DataError> header(std::size_t line, std::string_view text) {
        if (text.find_first_not_of(",; \t") == std::string_view::npos) return std::nullopt;
        auto layout = read_csv_header(text);
        if (const auto* error = std::get_if<std::string>(&layout)) return DataError{line, *error + found(text)};
        layout_ = std::get<CsvLayout>(std::move(layout));
        return std::nullopt;
    }

    // A number as written, with a decimal comma read as a point.
    std::string number(std::string text) const {
        if (layout_->decimal_mark != '.') std::ranges::replace(text, layout_->decimal_mark, '.');
        return text;
    }
    std::optional<std::uint64_t> length_of(const std::string& text) const { return thousandths(number(text)); }
    std::optional<std::uint64_t> count_of(const std::string& text) const { return count_value(number(text)); }

    std::optional<DataError> piece(std::size_t line, Fields& fields) {
        const std::string& name = at(fields, Column::name);
        if (auto problem = piece_name_problem(name)) return DataError{line, *problem};
        if (const auto seen = first_line_.find(name); seen != first_line_.end()) {
            return DataError{line, "the piece name \"" + name + "\" is on line " + std::to_string(seen->second) + " too"};
        }
        const std::string& count_text = at(fields, Column::count);
        const auto count = count_of(count_text);
        if (!count) return DataError{line, "a piece count must be a whole number below 4294967296" + found(count_text)};
        const std::string& length_text = at(fields, Column::length);
        const auto length = length_of(length_text);
        if (!length || *length == 0) return DataError{line, std::string("a piece length must be ") + length_rule + found(length_text)};
        const std::string& price_text = at(fields, Column::price);
        if (!price_text.empty()) return DataError{line, "a piece has no price: leave the price empty" + found(price_text)};
        const auto material = material_of(at(fields, Column::material));
        if (const auto* problem = std::get_if<std::string>(&material)) return DataError{line, *problem};
        first_line_.emplace(name, line);
        named_.push_back({*length, *count, std::get<std::size_t>(material)});
        names_.push_back(name);
        return std::nullopt;
    }

    std::optional<DataError> stock(std::size_t line, Fields& fields) {
        const std::string& name = at(fields, Column::name);
        if (!name.empty()) return DataError{line, "stock has no name: leave the name empty" + found(name)};
        const std::string& count_text = at(fields, Column::count);
        const bool unlimited = lower(count_text) == "unlimited";
        const auto count = unlimited ? std::optional<std::uint64_t>(0) : count_of(count_text);
        if (!count) return DataError{line, "a stock count must be unlimited or a whole number below 4294967296" + found(count_text)};
        const std::string& length_text = at(fields, Column::length);
        const auto length = length_of(length_text);
        if (!length || *length == 0) return DataError{line, std::string("a stock length must be ") + length_rule + found(length_text)};
        const std::string& price_text = at(fields, Column::price);
        const auto material_read = material_of(at(fields, Column::material));
        if (const auto* problem = std::get_if<std::string>(&material_read)) return DataError{line, *problem};
        const std::size_t material = std::get<std::size_t>(material_read);
        if (!unlimited) {
            if (!price_text.empty()) return DataError{line, "counted stock is in hand and has no price: leave the price empty" + found(price_text)};
            if (*count > 0) rack_[{*length, material}] += *count;
            return std::nullopt;
        }
        const auto price = price_text.empty() ? length : length_of(price_text);
        if (!price) return DataError{line, "a price must be a number with at most three decimals, below 4294967.296" + found(price_text)};
        bought_.push_back({Source::bought, *length, std::nullopt, *price, !price_text.empty(), material});
        return std::nullopt;
    }

    // The material's place among the job's materials, which it joins when new; why it is refused,
    // if it is.
    std::variant<std::size_t, std::string> material_of(const std::string& material) {
        if (auto problem = material_problem(material)) return *problem;
        const auto at = std::ranges::find(materials_, material);
        if (at != materials_.end()) return static_cast<std::size_t>(at - materials_.begin());
        materials_.push_back(material);
        return materials_.size() - 1;
    }

    std::optional<CsvLayout> layout_;  // once the header is read
    std::size_t rows_ = 0;             // after the header
    std::vector<NamedPieces> named_;
    std::vector<std::string> names_;  // one each of named_
    std::unordered_map<std::string, std::size_t> first_line_;
    std::vector<std::string> materials_;
    // Counted stock of one length and material is one kind, longest first.
    std::map<std::pair<std::uint64_t, std::size_t>, std::uint64_t, std::greater<>> rack_;
    std::vector<StockKind> bought_;
};

}  // namespace

std::variant<Job, DataError> read_csv_job(const sawplan::ReadChunk& read) {
    Reader reader;
    std::string row;
    std::size_t line = 1;
    bool too_long = false;
    const auto end_row = [&](bool line_ended) -> std::optional<DataError> {
        if (line == 1 && row.rfind("\xEF\xBB\xBF", 0) == 0) row.erase(0, 3);  // a spreadsheet's byte order mark
        auto error = too_long ? DataError{line, long_row_message()} : reader.row(line, row, line_ended);
        row.clear();
        too_long = false;
        ++line;
        return error;
    };
    // Rows end at LF, CR LF or a CR alone, as old spreadsheets write them: the LF of a CR LF,
    // which may come in the next chunk, ends nothing more.
    bool after_cr = false;
    std::array<char, 65536> buffer;
    while (true) {
        const auto got = read(buffer.data(), buffer.size());
        if (!got) return DataError{0, "cannot read the data file"};
        if (*got == 0) break;
        const char* const stop = buffer.data() + *got;
        for (const char* at = buffer.data(); at < stop;) {
            if (std::exchange(after_cr, false) && *at == '\n') {
                ++at;
                continue;
            }
            const char* end = std::find_if(at, stop, [](char c) { return c == '\n' || c == '\r'; });
            // A row is kept only up to a little past the longest allowed, whatever the file holds.
            const std::size_t room = longest_row + 2 - std::min(row.size(), longest_row + 2);
            too_long = too_long || static_cast<std::size_t>(end - at) > room;
            row.append(at, std::min(static_cast<std::size_t>(end - at), room));
            if (end == stop) break;
            after_cr = *end == '\r';
            if (auto error = end_row(true)) return *error;
            at = end + 1;
        }
    }
    if (!row.empty()) {
        if (auto error = end_row(false)) return *error;
    }
    return reader.finish();
}

}  // namespace cutopt
