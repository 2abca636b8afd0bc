#include "report.h"

#include <algorithm>
#include <cstdio>

#include "markup.h"
#include "plan_figures.h"
#include "units.h"

namespace cutopt {

namespace {

constexpr double bar_width = 1000.0;  // the longest stock length
constexpr double bar_height = 20.0;
constexpr double row_height = 28.0;
constexpr double left = 110.0;        // room for the stock labels
constexpr double right = 130.0;       // room for the drop labels
constexpr double top = 46.0;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A label fits its box: smaller type for narrow pieces, and every piece keeps its label.
void label(double x, double width, double y, const std::string& text, std::ostream& out) {
    const double size = std::clamp(width / (0.62 * static_cast<double>(text.size())), 3.0, 11.0);
    out << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(y + bar_height / 2 + size / 3)
        << "\" font-size=\"" << number(size) << "\" text-anchor=\"middle\">" << text << "</text>\n";
}

// Pieces drawn one by one up to this many on a bar; a longer pattern draws each run of one
// length as one block, so that the diagram stays small whatever the pattern holds.
constexpr std::uint64_t most_pieces_drawn = 200;

void rect(const char* cls, double x, double y, double width, const std::string& title, std::ostream& out) {
    out << "<rect class=\"" << cls << "\" x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(width)
        << "\" height=\"" << bar_height << "\">";
    if (!title.empty()) out << "<title>" << title << "</title>";
    out << "</rect>\n";
}

void bar(const Job& job, const StockCut& cut, std::size_t row, double scale, std::ostream& out) {
    const StockKind& kind = job.stock[cut.kind];
    const double y = top + static_cast<double>(row) * row_height;
    out << "<text x=\"" << number(left - 6) << "\" y=\"" << number(y + 14) << "\" font-size=\"11\" text-anchor=\"end\">"
        << cut.times << " x " << units(kind.length, job.decimals)
        << (kind.source == Source::standard ? "" : kind.source == Source::remnant ? " R" : " B") << "</text>\n";
    const bool one_by_one = pieces_on(cut) <= most_pieces_drawn;
    const double kerf = static_cast<double>(job.kerf) * scale;  // between the pieces of a block
    const double trim = static_cast<double>(std::min(job.trim, kind.length / 2)) * scale;
    const std::uint64_t capacity = capacity_of(kind, job.trim);
    std::uint64_t at = 0;  // thousandths of the trimmed length cut so far
    double x = left;
    if (job.trim > 0) rect("trim", x, y, std::max(1.0, trim), "trim " + units(job.trim, job.decimals), out);
    x += trim;
    for (const PieceRun& run : cut.pieces) {
        for (std::uint64_t n = 0; n < (one_by_one ? run.count : 1); ++n) {
            const std::uint64_t pieces = one_by_one ? 1 : run.count;
            const double width = static_cast<double>(run.length) * scale * static_cast<double>(pieces) +
                                 (one_by_one ? 0.0 : kerf * static_cast<double>(pieces - 1));
            const std::string text = (pieces > 1 ? std::to_string(pieces) + " x " : std::string()) + markup(piece_label(run, job));
            rect("piece", x, y, width, text, out);
            label(x, width, y, text, out);
            x += width;
            // Behind the last piece the saw takes what is left, up to a kerf.
            at += run.length * pieces + job.kerf * (pieces - 1);
            const std::uint64_t behind = kerf_behind(at, capacity, job.kerf);
            at += behind;
            if (behind > 0) {
                const double cut_width = static_cast<double>(behind) * scale;
                rect("kerf", x, y, std::max(1.0, cut_width), "", out);
                x += cut_width;
            }
        }
    }
    const std::uint64_t drop = drop_of(cut, job);
    const bool keeps = kept(drop, job);
    if (drop > 0) rect(keeps ? "offcut" : "drop", x, y, static_cast<double>(drop) * scale, (keeps ? "offcut kept " : "drop ") + units(drop, job.decimals), out);
    if (job.trim > 0) rect("trim", x + static_cast<double>(drop) * scale, y, std::max(1.0, trim), "trim " + units(job.trim, job.decimals), out);
    const double end = left + static_cast<double>(kind.length) * scale;
    out << "<text x=\"" << number(end + 6) << "\" y=\"" << number(y + 14) << "\" font-size=\"10\">"
        << (keeps ? "offcut " : "drop ") << units(drop, job.decimals) << "</text>\n";
}

// "proven optimal", or the objectives that are not proven.
std::string proof_text(const Plan& plan) {
    std::string open;
    for (const Objective& o : plan.objectives) {
        if (!o.proven) open += (open.empty() ? "" : ", ") + o.name;
    }
    return open.empty() ? "proven optimal" : "not proven: " + open;
}

}  // namespace

void write_svg(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    std::uint64_t longest = 1, lengths = 0;
    for (const StockCut& cut : plan.cuts) {
        longest = std::max(longest, job.stock[cut.kind].length);
        lengths += cut.times;
    }
    const double scale = bar_width / static_cast<double>(longest);
    // A job of several materials gets a heading row before each material's bars.
    const auto heading = [&](std::size_t c) {
        return !job.materials.empty() && (c == 0 || job.stock[plan.cuts[c].kind].material != job.stock[plan.cuts[c - 1].kind].material);
    };
    std::size_t headings = 0;
    for (std::size_t c = 0; c < plan.cuts.size(); ++c) headings += heading(c) ? 1 : 0;
    const std::size_t rows = plan.cuts.size() + headings + (plan.unplaced.empty() ? 0 : 1);
    const double height = top + static_cast<double>(rows) * row_height + 10;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(left + bar_width + right) << "\" height=\""
        << number(height) << "\" font-family=\"sans-serif\">\n"
        << "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#eeeeee\"/>"
           "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#999999\" stroke-width=\"2\"/></pattern></defs>\n"
        << "<style>.piece{fill:#f4d27a;stroke:#6b4e16;stroke-width:0.5}.kerf{fill:#b22222}"
           ".drop{fill:url(#hatch);stroke:#999999;stroke-width:0.5}.trim{fill:#555555}"
           ".offcut{fill:#9fd39f;stroke:#2e7d32;stroke-width:0.5}</style>\n"
        << "<text x=\"10\" y=\"20\" font-size=\"14\">" << markup(file) << ": " << lengths << " stock length(s), kerf "
        << units(job.kerf, job.decimals) << ", " << proof_text(plan) << "</text>\n"
        << "<text x=\"10\" y=\"36\" font-size=\"11\">each bar a pattern, with how many lengths are cut so; pieces in "
           "yellow, kerf in red, drop hatched"
        << (job.trim > 0 ? ", trim in grey" : "") << (job.keep ? ", offcuts kept in green" : "") << "; R remnant, B bought</text>\n";
    std::size_t row = 0;
    for (std::size_t c = 0; c < plan.cuts.size(); ++c) {
        if (heading(c)) {
            out << "<text x=\"10\" y=\"" << number(top + static_cast<double>(row++) * row_height + 16) << "\" font-size=\"13\">Material "
                << markup(job.materials[job.stock[plan.cuts[c].kind].material]) << "</text>\n";
        }
        bar(job, plan.cuts[c], row++, scale, out);
    }
    if (!plan.unplaced.empty()) {
        out << "<text x=\"10\" y=\"" << number(top + static_cast<double>(row) * row_height + 14)
            << "\" font-size=\"11\">Not placed: " << markup(runs_text(plan.unplaced, job, ", ")) << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace cutopt
