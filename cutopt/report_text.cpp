/*
 * Writes a plan as plain text. A header gives the job's stock and kerf, then one line covers each
 * run of identical consecutive stock uses with its count, pieces, kerf and drop. The unplaced
 * pieces and one line per objective follow. It also holds kind_name and objective_figure, which
 * the other formats use, and write_plan, which chooses the writer for a format.
 */
#include "report.h"

#include <algorithm>

#include "units.h"

namespace cutopt {

const char* kind_name(StockKind kind) {
    switch (kind) {
    case StockKind::standard: return "standard";
    case StockKind::remnant: return "remnant";
    case StockKind::bought: return "bought";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::string objective_figure(const Objective& objective, std::uint64_t value) {
    // Length objectives print as decimal lengths, others as plain counts.
    return objective.is_length ? units(value) : std::to_string(value);
}

namespace {

std::string padded(const std::string& text, std::size_t width) {
    // Left-pads with spaces to right-align. Text already as wide is returned as it is.
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void write_objective(const Objective& o, std::ostream& out) {
    std::string name = o.name;
    // Shifts a lowercase first letter to upper case by its ASCII offset, so "waste" prints as
    // "Waste".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    out << name << ": " << objective_figure(o, o.value) << ", " << (o.maximised ? "upper" : "lower") << " bound "
        << objective_figure(o, o.bound);
    if (o.proven) {
        out << ": proven optimal\n";
    } else {
        // The gap runs from value to bound in the direction the sense sets. Minimising with value
        // 12 and bound 10 gives 2; maximising with value 8 and bound 10 also gives 2.
        const std::uint64_t gap = o.maximised ? o.bound - o.value : o.value - o.bound;
        out << ": not proven within the time limit, gap " << objective_figure(o, gap) << "\n";
    }
}

}  // namespace

void write_text(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    out << file << ": ";
    if (job.remnants) {
        out << job.remnant_lengths.size() << " remnant(s)";
        if (job.buy) out << ", bought length " << units(*job.buy);
    } else {
        out << "standard length " << units(job.standard_length);
    }
    out << ", kerf " << units(job.kerf) << "\n";

    std::size_t width = 0;
    // width is the longest stock-length text, so the lengths line up in one column.
    for (const StockUse& stock : plan.stocks) width = std::max(width, units(stock.length).size());
    for (std::size_t first = 0; first < plan.stocks.size();) {
        const StockUse& stock = plan.stocks[first];
        std::size_t next = first + 1;
        // Only neighbouring uses with the same kind, length and pieces merge. Three such uses
        // print once as "3 x ...", but equal uses apart in the list print separately.
        while (next < plan.stocks.size() && plan.stocks[next].kind == stock.kind &&
               plan.stocks[next].length == stock.length && plan.stocks[next].pieces == stock.pieces) {
            ++next;
        }
        out << (next - first) << " x " << padded(units(stock.length), width);
        // The kind is named only in remnants mode.
        if (job.remnants) out << ' ' << kind_name(stock.kind);
        out << ':';
        for (std::size_t p = 0; p < stock.pieces.size(); ++p) out << (p == 0 ? " " : " + ") << units(stock.pieces[p]);
        // The kerf is shown only when the plan has one.
        if (plan.kerf > 0) out << ", kerf " << units(plan.kerf_of(stock));
        out << ", drop " << units(plan.drop_of(stock)) << "\n";
        first = next;
    }
    if (!plan.unplaced.empty()) {
        out << "Not placed (" << plan.unplaced.size() << "):";
        for (const auto piece : plan.unplaced) out << ' ' << units(piece);
        out << "\n";
    }
    for (const Objective& o : plan.objectives) write_objective(o, out);
}

// CSV takes only the plan; the other formats also take the job and the file name.
void write_plan(Format format, const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    switch (format) {
    case Format::text: write_text(plan, job, file, out); break;
    case Format::csv: write_csv(plan, out); break;
    case Format::json: write_json(plan, job, file, out); break;
    case Format::svg: write_svg(plan, job, file, out); break;
    }
}

}  // namespace cutopt
