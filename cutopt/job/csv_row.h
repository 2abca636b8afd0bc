#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cutopt {

// The fields of one CSV row, as spreadsheets write them: separated by commas, a field in double
// quotes may hold commas and doubled quotes, and blanks around a field that is not quoted are
// not part of it. A row that cannot be read gives why.
struct RowError {
    std::string message;
};

std::variant<std::vector<std::string>, RowError> split_csv_row(std::string_view row);

}  // namespace cutopt
