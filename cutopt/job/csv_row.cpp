/*
 * Splits one CSV row into fields in a single pass. Leading blanks are skipped, and a quoted field
 * is copied up to its closing quote, with each doubled quote taken as one. An unquoted field runs
 * to the next separator, with its blanks trimmed.
 */
#include "csv_row.h"

namespace cutopt {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::variant<std::vector<std::string>, RowError> split_csv_row(std::string_view row, char separator) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        while (at < row.size() && blank(row[at])) ++at;
        std::string field;
        if (at < row.size() && row[at] == '"') {
            for (++at;; ++at) {
                // Only this error sets open_quote, which lets the reader tell a cell running onto
                // the next line.
                if (at == row.size()) return RowError{"a quoted field has no closing quote", true};
                if (row[at] != '"') {
                    field += row[at];
                } else if (at + 1 < row.size() && row[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    break;
                }
            }
            ++at;
            while (at < row.size() && blank(row[at])) ++at;
            if (at < row.size() && row[at] != separator) return RowError{"text after a quoted field's closing quote"};
        } else {
            const std::size_t end = std::min(row.find(separator, at), row.size());
            field = trimmed(row.substr(at, end - at));
            at = end;
        }
        fields.push_back(std::move(field));
        // A trailing separator still yields a final empty field, since the loop runs once more:
        // "a," gives "a" and "". An empty row gives one empty field.
        if (at >= row.size()) return fields;
        ++at;  // the separator
    }
}

}  // namespace cutopt
