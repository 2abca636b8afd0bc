#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cutopt {

// The columns a CSV job reads, found by the names in its header row.
enum class Column { kind, name, count, length, price, material };
inline constexpr std::size_t column_count = 6;

// How the rows of a CSV job are laid out: the separator, the decimal mark, and which column each
// field of a row is (nothing for the columns the job does not read).
struct CsvLayout {
    char separator = ',';
    char decimal_mark = '.';  // a point is read as one too
    std::vector<std::optional<Column>> fields;
    bool materials = false;  // the header names a material column
};

// The layout a header row gives, or why it is not a header. Names are found in any order and
// any case, blanks and a trailing unit in parentheses ignored ("Length (mm)"); "qty" and
// "quantity" name the count. Other columns are allowed and not read; kind, name, count and length
// must be there, price and material may be left out. A header that reads only when split at semicolons makes
// the file one of semicolons and decimal commas.
std::variant<CsvLayout, std::string> read_csv_header(std::string_view row);

}  // namespace cutopt
