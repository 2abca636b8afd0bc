#include "report.h"

#include <cstdio>

#include "units.h"

namespace cutopt {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void write_runs(const std::vector<PieceRun>& runs, std::ostream& out) {
    out << '[';
    for (std::size_t i = 0; i < runs.size(); ++i) {
        out << (i == 0 ? "" : ", ") << "{\"length\": " << units(runs[i].length) << ", \"count\": " << runs[i].count << '}';
    }
    out << ']';
}

void write_buys(const Job& job, std::ostream& out) {
    const char* separator = "";
    out << "  \"buy\": [";
    for (const StockKind& kind : job.stock) {
        if (kind.source != Source::bought) continue;
        out << separator << "{\"length\": " << units(kind.length) << ", \"price\": " << units(kind.price) << '}';
        separator = ", ";
    }
    out << "],\n";
}

}  // namespace

void write_json(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    out << "{\n  \"file\": " << quoted(file) << ",\n  \"mode\": \"" << (job.remnants ? "remnants" : "standard")
        << "\",\n  \"kerf\": " << units(job.kerf) << ",\n";
    if (!job.remnants) out << "  \"standard_length\": " << units(job.stock.front().length) << ",\n";
    write_buys(job, out);
    out << "  \"stocks\": [";
    for (std::size_t s = 0; s < plan.cuts.size(); ++s) {
        const StockCut& cut = plan.cuts[s];
        const StockKind& kind = job.stock[cut.kind];
        out << (s == 0 ? "\n" : ",\n") << "    {\"stock\": " << s + 1 << ", \"kind\": \"" << source_name(kind.source)
            << "\", \"length\": " << units(kind.length) << ", \"count\": " << cut.times << ", \"pieces\": ";
        write_runs(cut.pieces, out);
        out << ", \"kerf\": " << units(job.kerf * pieces_on(cut)) << ", \"drop\": "
            << units(drop_of(cut, kind.length, job.kerf)) << '}';
    }
    out << (plan.cuts.empty() ? "],\n" : "\n  ],\n") << "  \"unplaced\": ";
    write_runs(plan.unplaced, out);
    out << ",\n  \"objectives\": [";
    for (std::size_t i = 0; i < plan.objectives.size(); ++i) {
        const Objective& o = plan.objectives[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\"name\": " << quoted(o.name) << ", \"sense\": \""
            << (o.maximised ? "max" : "min") << "\", \"value\": " << objective_figure(o, o.value) << ", \"bound\": "
            << objective_figure(o, o.bound) << ", \"proven_optimal\": " << (o.proven ? "true" : "false") << '}';
    }
    out << "\n  ],\n  \"proven_optimal\": " << (plan.proven() ? "true" : "false") << "\n}\n";
}

}  // namespace cutopt
