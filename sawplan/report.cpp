/*
 * Formats a Plan as the text report: statistics from the total of the pieces, one line per run of
 * equal lengths, then each standard length with its pieces and the summed waste. Every line is
 * assembled in Line's own buffer and written to the stream in one write.
 */
#include "report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <string_view>

namespace sawplan {

namespace {

// Builds one line at a time in a fixed buffer; the longest line holds two 20-digit numbers.
class Line {
public:
    Line& text(std::string_view s) {
        end_ = std::copy(s.begin(), s.end(), end_);
        return *this;
    }
    Line& number(std::uint64_t n) {
        end_ = std::to_chars(end_, buffer_ + sizeof buffer_, n).ptr;
        return *this;
    }
    // Narrower numbers are padded on the left to three characters; wider ones print in full.
    Line& right3(std::uint64_t n) {  // "%3u"
        char digits[24];
        const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
        if (length < 3) end_ = std::fill_n(end_, 3 - length, ' ');
        return text({digits, length});
    }
    Line& units(std::uint64_t thousandths) {  // "%.3Lf" of thousandths / 1000
        // 12345 thousandths prints as 12.345 and 5 as 0.005: the fraction always has three digits.
        const std::uint64_t fraction = thousandths % 1000;
        number(thousandths / 1000);
        const char decimals[] = {'.', static_cast<char>('0' + fraction / 100),
                                 static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10)};
        return text({decimals, sizeof decimals});
    }
    void to(std::ostream& out) {
        out.write(buffer_, end_ - buffer_);
        end_ = buffer_;
    }

private:
    char buffer_[160];
    char* end_ = buffer_;
};

void print_statistics(const Plan& plan, std::uint64_t total, std::ostream& out) {
    const std::uint64_t length = plan.standard_length;
    // The ceiling of total / length: a total of 25000 on lengths of 10000 needs 3 lengths, leaving
    // 5000 as the least waste.
    const std::uint64_t minimum_lengths = total / length + (total % length != 0 ? 1 : 0);
    Line line;
    line.text("Number of pieces to cut = ").number(plan.pieces.size()).text("\n").to(out);
    line.text("Total length of material being cut = ").units(total).text(" units\n").to(out);
    line.text("Standard length = ").units(length).text(" units \n").to(out);
    line.text("Theoretical minimum waste possible = ").units(minimum_lengths * length - total).text(" units \n").to(out);
    line.text("Theoretical minimum standard lengths possible = ").number(minimum_lengths).text("\n\n").to(out);
}

void print_groups(const std::vector<std::uint32_t>& pieces, std::ostream& out) {
    Line line;
    for (auto run = pieces.begin(); run != pieces.end();) {
        // The pieces come longest first, so equal lengths sit together; each run is one line, as
        // two pieces of 5000 give "  2 piece(s) 5.000 units long.".
        const auto run_end = std::find_if(run, pieces.end(), [&](std::uint32_t p) { return p != *run; });
        line.right3(static_cast<std::uint64_t>(run_end - run)).text(" piece(s) ").units(*run).text(" units long.\n").to(out);
        run = run_end;
    }
}

// The pieces of every standard length together, each length's in the order they were placed.
std::vector<std::size_t> starts_of_lengths(const Plan& plan, std::size_t lengths) {
    std::vector<std::size_t> starts(lengths + 1, 0);
    // Each length's pieces are counted one slot ahead, so the running sum leaves starts[s] at the
    // first index of length s.
    for (const std::size_t stock : plan.stock_of_piece) ++starts[stock + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    return starts;
}

void print_cut_list(const Plan& plan, std::ostream& out) {
    // A plan without pieces still prints one length, counted wholly as waste.
    const std::size_t lengths = std::max<std::size_t>(plan.remaining.size(), 1);
    std::vector<std::size_t> starts = starts_of_lengths(plan, lengths);
    std::vector<std::uint32_t> cuts(plan.pieces.size());
    // Placing a piece advances its length's start, so afterwards starts[s] is where length s's
    // pieces end. With stock_of_piece {0, 1, 0}, starts goes from {0, 2, 3} to {2, 3, 3}: length 0
    // prints cuts[0, 2) and length 1 cuts[2, 3).
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) cuts[starts[plan.stock_of_piece[i]]++] = plan.pieces[i];

    std::uint64_t waste = 0;
    std::size_t cut = 0;
    Line line;
    for (std::size_t stock = 0; stock < lengths; ++stock) {
        waste += stock < plan.remaining.size() ? plan.remaining[stock] : plan.standard_length;
        line.text("Length #").number(stock + 1).text(" - \n").to(out);
        for (; cut < starts[stock]; ++cut) line.text("   ").units(cuts[cut]).text(" units\n").to(out);
    }
    line.text("\n\nActual waste = ").units(waste).text("\n").to(out);
    line.text("Actual standard lengths = ").number(lengths).text("\n\n").to(out);
}

}  // namespace

void print_report(const Plan& plan, std::ostream& out) {
    // Summed in 64 bits, so many 32-bit lengths do not wrap.
    const std::uint64_t total = std::accumulate(plan.pieces.begin(), plan.pieces.end(), std::uint64_t{0});
    print_statistics(plan, total, out);
    print_groups(plan.pieces, out);
    out << "\n\nSawplan:\n";
    print_cut_list(plan, out);
}

}  // namespace sawplan
