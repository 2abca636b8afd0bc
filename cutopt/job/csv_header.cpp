/*
 * Reads the header row of a CSV job into a layout. Each cell is normalized to a name, matched
 * against the known column names, and recorded by its position. The split at commas is tried
 * first, then the split at semicolons, and a semicolon header sets the decimal mark to a comma. A
 * column named twice ends the search at once with a message, while a split lacking a needed column
 * falls through to the next separator.
 */
#include "csv_header.h"

#include <cctype>

#include "csv_row.h"

namespace cutopt {

namespace {

// This is indexed by the Column enum's value, so its order must match the enum's.
constexpr std::array<std::string_view, column_count> column_names = {"kind", "name", "count", "length", "price", "material"};

// A header cell as a name: lower case, no blanks, no trailing unit in parentheses.
std::string normalized(std::string_view cell) {
    if (!cell.empty() && cell.back() == ')') {
        // The unit goes before blanks are dropped, so "Length (mm)" becomes "Length " and then
        // "length".
        if (const auto open = cell.rfind('('); open != std::string_view::npos) cell = cell.substr(0, open);
    }
    std::string name;
    for (const char c : cell) {
        if (c != ' ' && c != '\t') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name == "qty" || name == "quantity") return "count";
    return name;
}

std::optional<Column> column_named(const std::string& name) {
    for (std::size_t c = 0; c < column_count; ++c) {
        if (column_names[c] == name) return static_cast<Column>(c);
    }
    return std::nullopt;
}

// The layout of the row split at the separator; nothing when it lacks a column that must be
// there, and a message when it names one twice.
std::variant<std::monostate, CsvLayout, std::string> layout_at(std::string_view row, char separator) {
    const auto split = split_csv_row(row, separator);
    // A row that cannot be split at this separator, such as one with an unclosed quote, is not a
    // header here rather than an error.
    if (!std::holds_alternative<std::vector<std::string>>(split)) return std::monostate{};
    CsvLayout layout{separator, separator == ';' ? ',' : '.', {}, false};
    std::array<bool, column_count> seen{};
    for (const std::string& cell : std::get<std::vector<std::string>>(split)) {
        const std::string name = normalized(cell);
        const auto column = column_named(name);
        if (column && seen[static_cast<std::size_t>(*column)]) return "the header names the column " + name + " twice";
        if (column) seen[static_cast<std::size_t>(*column)] = true;
        layout.materials = layout.materials || column == Column::material;
        // Unknown cells stay as empty entries so that field positions line up with a row's cells.
        layout.fields.push_back(column);
    }
    for (const Column needed : {Column::kind, Column::name, Column::count, Column::length}) {
        if (!seen[static_cast<std::size_t>(needed)]) return std::monostate{};
    }
    return layout;
}

}  // namespace

std::variant<CsvLayout, std::string> read_csv_header(std::string_view row) {
    for (const char separator : {',', ';'}) {
        auto layout = layout_at(row, separator);
        if (auto* found = std::get_if<CsvLayout>(&layout)) return *found;
        if (auto* error = std::get_if<std::string>(&layout)) return *error;
    }
    return std::string("the first row must be a header naming the columns kind, name, count and length (price may follow)");
}

}  // namespace cutopt
