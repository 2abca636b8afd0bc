#include "report.h"

#include <algorithm>

#include "units.h"

namespace cutopt {

const char* source_name(Source source) {
    switch (source) {
    case Source::standard: return "standard";
    case Source::remnant: return "remnant";
    case Source::bought: return "bought";
    }
    return "";
}

std::string objective_figure(const Objective& objective, std::uint64_t value) {
    return objective.is_length ? units(value) : std::to_string(value);
}

std::string runs_text(const std::vector<PieceRun>& runs, const char* separator) {
    std::string text;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r > 0) text += separator;
        if (runs[r].count > 1) text += std::to_string(runs[r].count) + " x ";
        text += units(runs[r].length);
    }
    return text;
}

namespace {

std::string padded(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void write_objective(const Objective& o, std::ostream& out) {
    std::string name = o.name;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    out << name << ": " << objective_figure(o, o.value) << ", " << (o.maximised ? "upper" : "lower") << " bound "
        << objective_figure(o, o.bound);
    if (o.proven) {
        out << ": proven optimal\n";
    } else {
        const std::uint64_t gap = o.maximised ? o.bound - o.value : o.value - o.bound;
        out << ": not proven within the time limit, gap " << objective_figure(o, gap) << "\n";
    }
}

void write_header(const Job& job, const std::string& file, std::ostream& out) {
    out << file << ": ";
    std::uint64_t remnants = 0;
    for (const StockKind& kind : job.stock) {
        if (kind.source == Source::remnant) remnants += kind.available.value_or(0);
    }
    const char* separator = "";
    if (job.remnants) {
        out << remnants << " remnant(s)";
        separator = ", ";
    }
    for (const StockKind& kind : job.stock) {
        if (kind.source == Source::remnant) continue;
        out << separator << (kind.source == Source::standard ? "standard length " : "bought length ") << units(kind.length);
        if (kind.price_given) out << " at " << units(kind.price);
        separator = ", ";
    }
    out << separator << "kerf " << units(job.kerf) << "\n";
}

}  // namespace

void write_text(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    write_header(job, file, out);
    const bool named = job.remnants || job.stock.size() > 1;
    std::size_t width = 0;
    for (const StockCut& cut : plan.cuts) width = std::max(width, units(job.stock[cut.kind].length).size());
    for (const StockCut& cut : plan.cuts) {
        const StockKind& kind = job.stock[cut.kind];
        out << cut.times << " x " << padded(units(kind.length), width);
        if (named) out << ' ' << source_name(kind.source);
        out << ": " << runs_text(cut.pieces, " + ");
        if (job.kerf > 0) out << ", kerf " << units(job.kerf * pieces_on(cut));
        out << ", drop " << units(drop_of(cut, kind.length, job.kerf)) << "\n";
    }
    if (!plan.unplaced.empty()) {
        std::uint64_t count = 0;
        for (const PieceRun& run : plan.unplaced) count += run.count;
        out << "Not placed (" << count << "): " << runs_text(plan.unplaced, ", ") << "\n";
    }
    for (const Objective& o : plan.objectives) write_objective(o, out);
}

void write_plan(Format format, const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    switch (format) {
    case Format::text: write_text(plan, job, file, out); break;
    case Format::csv: write_csv(plan, job, out); break;
    case Format::json: write_json(plan, job, file, out); break;
    case Format::svg: write_svg(plan, job, file, out); break;
    }
}

}  // namespace cutopt
