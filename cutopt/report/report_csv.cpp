#include "report.h"

#include <algorithm>
#include <string_view>

#include "units.h"

namespace cutopt {

namespace {

// A field as a spreadsheet reads it back: quoted when it holds a comma, a semicolon, a quote or
// blanks at either end. Text a spreadsheet would run as a formula (it starts with =, +, -, @, a
// tab or a carriage return) is quoted behind a single quote, so that it reads as text; so is
// such a start behind a comma or a semicolon within it, where a spreadsheet that splits on
// either would begin a cell.
std::string field(const std::string& text) {
    constexpr std::string_view formula_start = "=+-@\t\r";
    const auto starts_formula = [&](std::size_t at) { return at < text.size() && formula_start.find(text[at]) != std::string_view::npos; };
    const bool formula = starts_formula(0);
    const bool plain = !formula && text.find_first_of(",;\"") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '\t' && text.back() != '\t'));
    if (plain) return text;
    std::string out = formula ? "\"'" : "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        out += text[at] == '"' ? std::string("\"\"") : std::string(1, text[at]);
        if ((text[at] == ',' || text[at] == ';') && starts_formula(at + 1)) out += '\'';
    }
    return out + '"';
}

// A material's name, empty in a job of one material.
std::string material_field(std::size_t material, const Job& job) {
    return material < job.materials.size() ? field(job.materials[material]) : std::string();
}

std::string name_of(const PieceRun& run, const Job& job) {
    return field(piece_name(job, run.name));
}

}  // namespace

// stock: the stock length's number in the plan (empty for a piece left over); start: where the
// piece begins on it, after the trim and every piece before it with its kerf; kept: 1 when the
// stock length's drop is an offcut kept. Records are written as they are formed, so that no
// pattern, however many pieces it holds, is held twice.
void write_csv(const Plan& plan, const Job& job, std::ostream& out) {
    out << "stock,kind,stock_length,piece,length,start,kerf,drop,name,trim,kept,material\n";
    std::uint64_t stock = 0;
    for (const StockCut& cut : plan.cuts) {
        const StockKind& kind = job.stock[cut.kind];
        const std::uint64_t drop = drop_of(cut, job);
        const std::string head = std::string(",") + source_name(kind.source) + ',' + units(kind.length) + ',';
        const std::string tail = ',' + units(drop) + ',';
        const std::string end = ',' + units(job.trim) + ',' + (kept(drop, job) ? "1" : "0") + ',' + material_field(kind.material, job) + '\n';
        // The last piece may end within a kerf of the trimmed end: the saw takes only what is left.
        const std::uint64_t stop = job.trim + capacity_of(kind, job.trim);
        for (std::uint64_t t = 0; t < cut.times; ++t) {
            ++stock;
            std::uint64_t start = job.trim, piece = 0;
            for (const PieceRun& run : cut.pieces) {
                const std::string length = ',' + units(run.length) + ',';
                const std::string name = name_of(run, job);
                for (std::uint64_t n = 0; n < run.count; ++n) {
                    const std::uint64_t end_of_piece = start + run.length;
                    const std::uint64_t kerf = kerf_behind(end_of_piece, stop, job.kerf);
                    out << stock << head << ++piece << length << units(start) << ',' << units(kerf) << tail << name << end;
                    start = end_of_piece + kerf;
                }
            }
        }
    }
    std::uint64_t piece = 0;
    for (const PieceRun& run : plan.unplaced) {
        const std::string material = run.name < job.named.size() ? material_field(job.named[run.name].material, job) : "";
        const std::string rest = ',' + units(run.length) + ",,,," + name_of(run, job) + ",,," + material + '\n';
        for (std::uint64_t n = 0; n < run.count; ++n) out << ",unplaced,," << ++piece << rest;
    }
}

}  // namespace cutopt
