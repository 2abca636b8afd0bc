/*
 * Draws a plan as an SVG picture: a title, a legend, one horizontal bar per used stock length, and
 * a last line of unplaced pieces. Bars are scaled so the longest stock spans bar_width. Pieces,
 * kerf and drop are rectangles styled by class. Coordinates are printed with two decimals through
 * number, and the file name is escaped through xml.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>

#include "units.h"

namespace cutopt {

namespace {

constexpr double bar_width = 1000.0;  // the longest stock length
constexpr double bar_height = 20.0;
constexpr double row_height = 28.0;
constexpr double left = 110.0;        // room for the stock labels
constexpr double top = 46.0;

// Escapes the four XML-special characters and drops every byte below 0x20 except tab.
std::string xml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
    return out;
}

std::string number(double value) {
    char text[32];
    // Two fixed decimals: 12.3456 becomes "12.35".
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A label fits its box: smaller type for narrow pieces, and every piece keeps its label.
void label(double x, double width, double y, const std::string& text, std::ostream& out) {
    // The font size is the width over 0.62 per character, kept between 3 and 11. A 100-wide piece
    // labelled "12.5" gets 100 / 2.48, about 40, clamped to 11; a 10-wide one gets about 4.03.
    const double size = std::clamp(width / (0.62 * static_cast<double>(text.size())), 3.0, 11.0);
    // The text is centred on the piece. The baseline sits a third of the size below the bar's
    // middle, so the glyphs look vertically centred.
    out << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(y + bar_height / 2 + size / 3)
        << "\" font-size=\"" << number(size) << "\" text-anchor=\"middle\">" << text << "</text>\n";
}

void bar(const Plan& plan, const StockUse& stock, std::size_t row, double scale, std::ostream& out) {
    // Each row sits row_height below the one before, starting at top.
    const double y = top + static_cast<double>(row) * row_height;
    // The label is right-aligned 6 units left of the bar. R marks a remnant and B any other
    // non-standard kind, as the legend says.
    out << "<text x=\"" << number(left - 6) << "\" y=\"" << number(y + 14) << "\" font-size=\"11\" text-anchor=\"end\">#"
        << row + 1 << ' ' << units(stock.length) << (stock.kind == StockKind::standard ? "" : stock.kind == StockKind::remnant ? " R" : " B")
        << "</text>\n";
    double x = left;
    for (const auto piece : stock.pieces) {
        const double width = static_cast<double>(piece) * scale;
        out << "<rect class=\"piece\" x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(width)
            << "\" height=\"" << bar_height << "\"><title>" << units(piece) << "</title></rect>\n";
        label(x, width, y, units(piece), out);
        x += width;
        if (plan.kerf > 0) {
            // The kerf is drawn at least 1 unit wide so it stays visible, but x advances by its
            // true scaled width, so later pieces keep their true positions.
            const double kerf = std::max(1.0, static_cast<double>(plan.kerf) * scale);
            out << "<rect class=\"kerf\" x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(kerf)
                << "\" height=\"" << bar_height << "\"/>\n";
            x += static_cast<double>(plan.kerf) * scale;
        }
    }
    // The drop fills the rest of the bar and is drawn only when it is positive.
    const double drop = static_cast<double>(plan.drop_of(stock)) * scale;
    if (drop > 0) {
        out << "<rect class=\"drop\" x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(drop)
            << "\" height=\"" << bar_height << "\"><title>drop " << units(plan.drop_of(stock)) << "</title></rect>\n";
    }
}

}  // namespace

void write_svg(const Plan& plan, const Job& job, const std::string& file, std::ostream& out) {
    // longest starts at 1, so an empty plan never divides by zero. A longest stock of 2000 gives a
    // scale of 0.5.
    std::uint64_t longest = 1;
    for (const StockUse& stock : plan.stocks) longest = std::max(longest, stock.length);
    const double scale = bar_width / static_cast<double>(longest);
    // One extra row is kept for the unplaced line when there are unplaced pieces; the height adds
    // 10 units of bottom margin.
    const std::size_t rows = plan.stocks.size() + (plan.unplaced.empty() ? 0 : 1);
    const double height = top + static_cast<double>(rows) * row_height + 10;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(left + bar_width + 20) << "\" height=\""
        << number(height) << "\" font-family=\"sans-serif\">\n"
        << "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#eeeeee\"/>"
           "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#999999\" stroke-width=\"2\"/></pattern></defs>\n"
        << "<style>.piece{fill:#f4d27a;stroke:#6b4e16;stroke-width:0.5}.kerf{fill:#b22222}"
           ".drop{fill:url(#hatch);stroke:#999999;stroke-width:0.5}</style>\n"
        << "<text x=\"10\" y=\"20\" font-size=\"14\">" << xml(file) << ": " << plan.stocks.size() << " stock length(s), kerf "
        << units(job.kerf) << (plan.proven() ? ", proven optimal" : ", not proven optimal") << "</text>\n"
        << "<text x=\"10\" y=\"36\" font-size=\"11\">pieces in yellow, kerf in red, drop hatched; R remnant, B bought</text>\n";
    for (std::size_t s = 0; s < plan.stocks.size(); ++s) bar(plan, plan.stocks[s], s, scale, out);
    if (!plan.unplaced.empty()) {
        // The unplaced line takes the row after the last bar.
        out << "<text x=\"10\" y=\"" << number(top + static_cast<double>(plan.stocks.size()) * row_height + 14)
            << "\" font-size=\"11\">Not placed:";
        for (const auto piece : plan.unplaced) out << ' ' << units(piece);
        out << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace cutopt
