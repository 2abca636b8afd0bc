#include "report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "markup.h"
#include "materials.h"
#include "plan_figures.h"
#include "units.h"

namespace cutopt {

namespace {

// Pieces drawn one by one up to this many on a bar; past it each run of one length is one block
// with its count, as in the SVG, so that a bar of 200 pieces stays legible.
constexpr std::uint64_t most_pieces_drawn = 200;

// Tick boxes for the stock lengths of a pattern, and marks listed for a run of pieces, at most:
// past them the sheet says how many more, so that it does not grow with the pieces.
constexpr std::uint64_t most_boxes = 200;
constexpr std::uint64_t most_marks_listed = 100;

// Everything the sheet needs is in the file: no script, font, style or image is loaded. Each
// pattern is one block that a printer never splits, and pages break only between blocks.
const char* const style = R"(@page { margin: 12mm; }
body { font: 10pt/1.3 sans-serif; color: #000; margin: 0; }
h1 { font-size: 15pt; margin: 0 0 4px; }
h1.material { margin-top: 18px; border-bottom: 2px solid #000; }
h2 { font-size: 12pt; margin: 14px 0 4px; break-after: avoid; page-break-after: avoid; }
table { border-collapse: collapse; }
td, th { padding: 1px 8px 1px 0; text-align: left; vertical-align: top; }
td.n, th.n { text-align: right; }
.pattern { break-inside: avoid; page-break-inside: avoid; border-top: 1px solid #888; padding: 6px 0 8px; }
.pattern h3 { font-size: 11pt; margin: 0 0 4px; }
.bar { display: flex; height: 26px; border: 1px solid #333; margin: 4px 0; }
.bar div { overflow: hidden; white-space: nowrap; text-overflow: ellipsis; font-size: 7pt; line-height: 26px; text-align: center; }
.piece { background: #f4d27a; box-shadow: inset -1px 0 #6b4e16; }
.kerf { background: #b22222; }
.trim { background: #555; }
.drop { background: repeating-linear-gradient(45deg, #fff 0 3px, #bbb 3px 5px); }
.offcut { background: #9fd39f; }
.ticks { font-size: 9pt; }
.box { display: inline-block; width: 9px; height: 9px; border: 1px solid #000; margin: 0 3px 2px 0; vertical-align: middle; }
.marks td { font-size: 8.5pt; }
@media print { .bar div, .piece, .kerf, .trim, .drop, .offcut { -webkit-print-color-adjust: exact; print-color-adjust: exact; } })";

std::string percent(std::uint64_t part, std::uint64_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f%%", whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

// A segment of a bar, as wide as its share of the stock length, with its label inside where it
// fits and in its tooltip always.
void segment(const char* cls, std::uint64_t length, std::uint64_t stock, const std::string& label, std::ostream& out) {
    if (length == 0) return;
    out << "<div class=\"" << cls << "\" style=\"width:" << percent(length, stock) << "\" title=\"" << label << "\">"
        << label << "</div>";
}

void write_objectives(const Plan& plan, const Job& job, std::ostream& out) {
    out << "<h2>Objectives</h2>\n<table>\n<tr><th>objective</th><th class=\"n\">plan</th><th class=\"n\">bound</th><th></th></tr>\n";
    for (const Objective& o : plan.objectives) {
        out << "<tr><td>" << markup(o.name) << "</td><td class=\"n\">" << objective_figure(o, o.value, job.decimals)
            << "</td><td class=\"n\">" << (o.maximised ? "&le; " : "&ge; ") << objective_figure(o, o.bound, job.decimals) << "</td><td>";
        if (o.proven) {
            out << "proven optimal";
        } else {
            const std::uint64_t gap = o.maximised ? o.bound - o.value : o.value - o.bound;
            out << "not proven, gap " << objective_figure(o, gap, job.decimals);
        }
        out << "</td></tr>\n";
    }
    out << "</table>\n";
}

void write_lists(const Plan& plan, const Job& job, std::ostream& out) {
    const auto length = [&](std::uint64_t value) { return units(value, job.decimals); };
    if (std::ranges::any_of(job.stock, [](const StockKind& k) { return !k.available; })) {
        out << "<h2>Purchase</h2>\n<table>\n";
        const auto purchases = purchases_of(plan, job);
        if (purchases.empty()) out << "<tr><td>nothing to buy</td></tr>\n";
        for (const Purchase& p : purchases) {
            const StockKind& kind = job.stock[p.kind];
            out << "<tr><td class=\"n\">" << p.count << " x</td><td class=\"n\">" << length(kind.length) << "</td><td>";
            if (kind.price_given) out << "at " << length(kind.price) << " = " << length(p.cost);
            out << "</td></tr>\n";
        }
        out << "</table>\n";
    }
    if (std::ranges::any_of(job.stock, [](const StockKind& k) { return k.available.has_value(); })) {
        const auto unused = unused_stock_of(plan, job);
        out << "<h2>Rack offcuts left whole</h2>\n<p>" << (unused.empty() ? "none" : markup(runs_text(unused, job, ", "))) << "</p>\n";
    }
    const Yield y = yield_of(plan, job);
    out << "<p>" << yield_text(y, job.decimals) << "</p>\n";
    if (!plan.unplaced.empty()) out << "<p><b>Not placed:</b> " << markup(runs_text(plan.unplaced, job, ", ")) << "</p>\n";
}

// The bar of one stock length, to the scale of its own length.
void write_bar(const StockCut& cut, const Job& job, std::ostream& out) {
    const StockKind& kind = job.stock[cut.kind];
    const std::uint64_t capacity = capacity_of(kind, job.trim), trim = std::min(job.trim, kind.length / 2);
    const bool one_by_one = pieces_on(cut) <= most_pieces_drawn;
    out << "<div class=\"bar\">";
    segment("trim", trim, kind.length, "", out);
    std::uint64_t at = 0;  // of the trimmed length
    for (const PieceRun& run : cut.pieces) {
        for (std::uint64_t n = 0; n < (one_by_one ? run.count : 1); ++n) {
            const std::uint64_t pieces = one_by_one ? 1 : run.count;
            const std::uint64_t width = run.length * pieces + job.kerf * (pieces - 1);
            segment("piece", width, kind.length, markup((pieces > 1 ? std::to_string(pieces) + " x " : "") + piece_label(run, job)), out);
            at += width;
            const std::uint64_t behind = kerf_behind(at, capacity, job.kerf);
            segment("kerf", behind, kind.length, "", out);
            at += behind;
        }
    }
    const std::uint64_t drop = drop_of(cut, job);
    segment(kept(drop, job) ? "offcut" : "drop", drop, kind.length, (kept(drop, job) ? "offcut " : "drop ") + units(drop, job.decimals), out);
    segment("trim", kind.length - trim - capacity, kind.length, "", out);
    out << "</div>\n";
}

// Where each piece starts, measured from the left end of the stock length: the trim and every
// piece before it with its kerf come first, as the saw marks them.
void write_marks(const StockCut& cut, const Job& job, std::size_t number, std::ostream& out) {
    out << "<table class=\"marks\">\n<tr><th>piece</th><th class=\"n\">length</th><th class=\"n\">count</th><th>marks from the left end (pattern "
        << number << ")</th></tr>\n";
    const std::uint64_t capacity = capacity_of(job.stock[cut.kind], job.trim);
    std::uint64_t start = job.trim;
    for (const PieceRun& run : cut.pieces) {
        const std::string name = piece_name(job, run.name);
        out << "<tr><td>" << markup(name) << "</td><td class=\"n\">" << units(run.length, job.decimals) << "</td><td class=\"n\">" << run.count
            << "</td><td>";
        // Every piece of a run but the length's last has a whole kerf behind it: the marks are
        // evenly spaced, and past the first few the rest are told by their spacing.
        const std::uint64_t step = run.length + job.kerf;
        for (std::uint64_t n = 0; n < std::min(run.count, most_marks_listed); ++n) out << (n == 0 ? "" : ", ") << units(start + n * step, job.decimals);
        if (run.count > most_marks_listed) {
            out << ", &hellip; every " << units(step, job.decimals) << " to " << units(start + (run.count - 1) * step, job.decimals);
        }
        const std::uint64_t end = start + (run.count - 1) * step + run.length;
        start = end + kerf_behind(end, job.trim + capacity, job.kerf);
        out << "</td></tr>\n";
    }
    out << "</table>\n";
}

void write_pattern(const StockCut& cut, const Job& job, std::size_t number, std::size_t patterns, std::ostream& out) {
    const StockKind& kind = job.stock[cut.kind];
    const std::uint64_t drop = drop_of(cut, job);
    out << "<div class=\"pattern\" id=\"pattern-" << number << "\">\n<h3>Pattern " << number << " of " << patterns << ": " << cut.times
        << " x " << markup(stock_label(kind, job)) << "</h3>\n<div class=\"ticks\">";
    for (std::uint64_t t = 0; t < std::min(cut.times, most_boxes); ++t) out << "<span class=\"box\"></span>";
    if (cut.times > most_boxes) out << " and " << cut.times - most_boxes << " more";
    out << "</div>\n";
    write_bar(cut, job, out);
    out << "<p>" << markup(runs_text(cut.pieces, job, " + "));
    if (job.kerf > 0) out << "; kerf " << units(kerf_of(cut, job), job.decimals);
    if (job.trim > 0) out << ", trim " << units(job.trim, job.decimals) << " each end";
    out << (kept(drop, job) ? "; offcut kept " : "; drop ") << units(drop, job.decimals) << "</p>\n";
    write_marks(cut, job, number, out);
    out << "</div>\n";
}

// The objectives, the lists and the patterns of a job of one material, its patterns numbered
// from `first` of `total`.
void write_sheet(const Plan& plan, const Job& job, std::size_t first, std::size_t total, std::ostream& out) {
    write_objectives(plan, job, out);
    write_lists(plan, job, out);
    // Patterns by stock length, the rack's offcuts first, each length's patterns together.
    std::vector<const StockCut*> order;
    for (const StockCut& cut : plan.cuts) order.push_back(&cut);
    const auto key = [&](const StockCut* c) {
        const StockKind& kind = job.stock[c->kind];
        return std::pair(kind.source == Source::remnant ? 0 : 1, ~kind.length);
    };
    std::ranges::stable_sort(order, {}, key);
    for (std::size_t c = 0; c < order.size(); ++c) {
        if (c == 0 || key(order[c]) != key(order[c - 1])) out << "<h2>" << markup(stock_label(job.stock[order[c]->kind], job)) << "</h2>\n";
        write_pattern(*order[c], job, first + c, total, out);
    }
}

}  // namespace

void write_html(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Cutting list: " << markup(file)
        << "</title>\n<style>\n" << style << "\n</style>\n</head>\n<body>\n<h1>Cutting list: " << markup(file) << "</h1>\n<p>"
        << markup(job_summary(job, file)) << "</p>\n";
    if (job.materials.empty()) {
        write_sheet(plan, job, 1, plan.cuts.size(), out);
    } else {
        std::size_t first = 1;
        for (const MaterialSection& section : material_sections(plan, job)) {
            out << "<h1 class=\"material\">Material " << markup(section.material) << "</h1>\n<p>"
                << markup(job_summary(section.part.job, section.material)) << "</p>\n";
            if (section.part.job.stock.empty() && !section.plan.unplaced.empty()) {
                out << "<p><b>No stock of this material: its pieces are not placed.</b></p>\n";
            }
            write_sheet(section.plan, section.part.job, first, plan.cuts.size(), out);
            first += section.plan.cuts.size();
        }
    }
    out << "</body>\n</html>\n";
}

}  // namespace cutopt
