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

// Past this many records a piece each, the listing is written in runs (write_csv_runs()).
constexpr std::uint64_t most_records = 1'000'000;

// The records of the listing a piece each: every piece cut on every stock length, and every piece
// not placed.
__extension__ using Wide = unsigned __int128;

Wide records_of(const Plan& plan) {
    Wide records = 0;
    for (const StockCut& cut : plan.cuts) records += Wide{cut.times} * pieces_on(cut);
    for (const PieceRun& run : plan.unplaced) records += run.count;
    return records;
}

// The listing in runs: a record for pieces alike, one after another on one stock length, and for
// the stock lengths cut alike, with two more fields: `pieces`, how many pieces the record stands
// for on each stock length (from `piece` and `start` on, each its length and its kerf after the
// last), and `lengths`, how many stock lengths (numbered from `stock` on). Pieces not placed are a
// record a run.
void write_csv_runs(const Plan& plan, const Job& job, std::ostream& out) {
    out << "stock,kind,stock_length,piece,length,start,kerf,drop,name,trim,kept,material,pieces,lengths\n";
    std::uint64_t stock = 1;
    for (const StockCut& cut : plan.cuts) {
        const StockKind& kind = job.stock[cut.kind];
        const std::uint64_t drop = drop_of(cut, job);
        const std::string head = std::to_string(stock) + ',' + source_name(kind.source) + ',' + units(kind.length) + ',';
        const std::string end = ',' + units(drop) + ',';
        const std::string tail = ',' + units(job.trim) + ',' + (kept(drop, job) ? "1" : "0") + ',' + material_field(kind.material, job) + ',';
        const std::uint64_t stop = job.trim + capacity_of(kind, job.trim);
        std::uint64_t start = job.trim, piece = 1;
        for (const PieceRun& run : cut.pieces) {
            // Every piece takes a whole kerf behind it but perhaps the length's last, which may
            // end within a kerf of its end: then it is a record of its own.
            const auto record = [&](std::uint64_t alike, std::uint64_t kerf) {
                out << head << piece << ',' << units(run.length) << ',' << units(start) << ',' << units(kerf) << end << name_of(run, job)
                    << tail << alike << ',' << cut.times << '\n';
                start += alike * (run.length + kerf);
                piece += alike;
            };
            const std::uint64_t last_end = start + (run.count - 1) * (run.length + job.kerf) + run.length;
            const std::uint64_t last_kerf = kerf_behind(last_end, stop, job.kerf);
            if (last_kerf == job.kerf) {
                record(run.count, job.kerf);
                continue;
            }
            if (run.count > 1) record(run.count - 1, job.kerf);
            record(1, last_kerf);
        }
        stock += cut.times;
    }
    std::uint64_t piece = 1;
    for (const PieceRun& run : plan.unplaced) {
        const std::string material = run.name < job.named.size() ? material_field(job.named[run.name].material, job) : "";
        out << ",unplaced,," << piece << ',' << units(run.length) << ",,,," << name_of(run, job) << ",,," << material << ',' << run.count << ",\n";
        piece += run.count;
    }
}

// stock: the stock length's number in the plan (empty for a piece left over); start: where the
// piece begins on it, after the trim and every piece before it with its kerf; kept: 1 when the
// stock length's drop is an offcut kept. Records are written as they are formed, so that no
// pattern, however many pieces it holds, is held twice.
void write_csv(const Plan& plan, const Job& job, std::ostream& out) {
    if (records_of(plan) > most_records) {
        write_csv_runs(plan, job, out);
        return;
    }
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
