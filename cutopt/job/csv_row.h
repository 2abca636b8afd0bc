#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cutopt {

// The fields of one CSV row, as spreadsheets write them: separated by commas (or semicolons, where
// the decimal mark is a comma), a field in double quotes may hold separators and doubled quotes,
// and blanks around a field that is not quoted are not part of it. A row that cannot be read
// gives why.
struct RowError {
    std::string message;
    bool open_quote = false;  // a quoted field still open at the row's end
};

std::variant<std::vector<std::string>, RowError> split_csv_row(std::string_view row, char separator = ',');

}  // namespace cutopt
