/*
 * Writes a plan as one JSON object. It holds the file name and job settings, then one entry per
 * used stock length with its pieces, kerf and drop, then the unplaced pieces, then every objective
 * with its sense, value, bound and proof flag. Lengths are written as decimal numbers through
 * units, and text through quoted.
 */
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

void write_lengths(const std::vector<std::uint64_t>& lengths, std::ostream& out) {
    out << '[';
    for (std::size_t i = 0; i < lengths.size(); ++i) out << (i == 0 ? "" : ", ") << units(lengths[i]);
    out << ']';
}

}  // namespace

void write_json(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    out << "{\n  \"file\": " << quoted(file) << ",\n  \"mode\": \"" << (job.remnants ? "remnants" : "standard")
        << "\",\n  \"kerf\": " << units(job.kerf) << ",\n";
    // The standard length appears only outside remnants mode, and buy appears only when the job
    // sets one.
    if (!job.remnants) out << "  \"standard_length\": " << units(job.standard_length) << ",\n";
    if (job.buy) out << "  \"buy\": " << units(*job.buy) << ",\n";
    out << "  \"stocks\": [";
    for (std::size_t s = 0; s < plan.stocks.size(); ++s) {
        const StockUse& stock = plan.stocks[s];
        // The first entry starts on a new line and each later one follows a comma, so no trailing
        // comma is written.
        out << (s == 0 ? "\n" : ",\n") << "    {\"stock\": " << s + 1 << ", \"kind\": \"" << kind_name(stock.kind)
            << "\", \"length\": " << units(stock.length) << ", \"pieces\": ";
        write_lengths(stock.pieces, out);
        out << ", \"kerf\": " << units(plan.kerf_of(stock)) << ", \"drop\": " << units(plan.drop_of(stock)) << '}';
    }
    // An empty stocks list closes as [] on its own line, with no indented bracket.
    out << (plan.stocks.empty() ? "],\n" : "\n  ],\n") << "  \"unplaced\": ";
    write_lengths(plan.unplaced, out);
    out << ",\n  \"objectives\": [";
    for (std::size_t i = 0; i < plan.objectives.size(); ++i) {
        const Objective& o = plan.objectives[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\"name\": " << quoted(o.name) << ", \"sense\": \""
            << (o.maximised ? "max" : "min") << "\", \"value\": " << objective_figure(o, o.value) << ", \"bound\": "
            << objective_figure(o, o.bound) << ", \"proven_optimal\": " << (o.proven ? "true" : "false") << '}';
    }
    // The top-level flag comes from plan.proven(), alongside each objective's own proven flag.
    out << "\n  ],\n  \"proven_optimal\": " << (plan.proven() ? "true" : "false") << "\n}\n";
}

}  // namespace cutopt
