/*
 * Prints the report's sections: the job summary, the feasibility checks, the piece table, the
 * unplaced pieces and the cutting list. Figures go through format_g, so exponents show three
 * digits. print_cutting_list passes each record to print_record, which adds that record's piece
 * count, kerf and drop to a Waste tally used for the closing totals.
 */
#include "report.h"

#include <cstdio>
#include <string>

#include "format_g.h"

namespace remnant {

namespace {

// Figures that are only printed are formed at higher precision and reach the output as doubles.
std::string g(long double value) { return format_g(static_cast<double>(value)); }

std::string fixed_piece_length(float length) {
    char buffer[64];
    // A tab, then two decimals left-aligned in five columns: 3 prints as a tab followed by "3.00
    // ".
    const int n = std::snprintf(buffer, sizeof buffer, "\t%-5.2f", static_cast<double>(length));
    return {buffer, static_cast<std::size_t>(n)};
}

// Running totals over the printed records: pieces placed, kerf waste and drop waste.
struct Waste {
    std::int64_t assigned = 0;
    float kerf = 0.0F;
    float drop = 0.0F;
};

void print_record(const Job& job, const RemnantRecord& record, Waste& waste, std::ostream& out) {
    const auto count = static_cast<std::int64_t>(record.pieces.size());
    // One kerf per placed piece: 3 pieces at kerf 0.125 give 0.375.
    const auto kerf = static_cast<float>(static_cast<long double>(count) * job.kerf);
    waste.assigned += count;
    waste.kerf = static_cast<float>(static_cast<long double>(waste.kerf) + kerf);
    waste.drop = static_cast<float>(static_cast<long double>(waste.drop) + record.remaining);
    out << "Length " << g(record.length) << " - ";
    // Stored pieces include the kerf, so it is taken off again to show the length asked for.
    for (const float piece : record.pieces) out << g(static_cast<long double>(piece) - job.kerf) << ", ";
    out << '(' << g(kerf) << " kerf + " << g(record.remaining) << " drop = "
        << g(static_cast<long double>(record.remaining) + kerf) << " waste)\n";
}

}  // namespace

void print_summary(const Job& job, std::ostream& out) {
    out << "saw kerf = " << g(job.kerf) << '\n';
    out << "remnants = ";
    for (const float length : job.remnants) out << g(length) << ", ";
    out << '\n';
    out << "total remnant pieces, length = " << job.remnants.size() << ", " << g(job.total_remnant_length)
        << '\n';
    out << "total required pieces length = " << g(job.total_required_length) << "\n\n";
}

std::optional<Stop> check_feasible(const Job& job, std::ostream& out) {
    // Pieces are sorted longest first, so the front is the largest; with no pieces it is 0 and
    // this check passes.
    const float largest_piece = job.pieces.empty() ? 0.0F : job.pieces.front().length;
    if (largest_piece > job.largest_remnant) {
        return Stop{"largest piece " + g(largest_piece) + " larger than largest remnant " +
                    g(job.largest_remnant) + "\n"};
    }
    if (job.total_required_length > job.total_remnant_length) {
        return Stop{"total piece length " + g(job.total_required_length) +
                    " greater than total remnant length " + g(job.total_remnant_length) + "\n"};
    }
    if (job.total_with_kerf > job.total_remnant_length) {
        return Stop{"total piece length including kerf allowance " + g(job.total_with_kerf) +
                    " greater than total remnant length " + g(job.total_remnant_length) + "\n"};
    }
    // The one check that only warns: the run goes on after printing it.
    if (!job.pieces.empty() && !job.remnants.empty() &&
        job.pieces.back().length > job.remnants.back()) {
        out << "smallest piece " << g(job.pieces.back().length) << " longer than shortest remnant "
            << g(job.remnants.back()) << "\n\n";
    }
    return std::nullopt;
}

void print_piece_table(const Job& job, std::ostream& out) {
    for (const PieceType& type : job.pieces) out << '\t' << type.count;
    out << '\n';
    for (const PieceType& type : job.pieces) out << fixed_piece_length(type.length);
    out << "\n\n";
}

void print_unplaced(const Job& job, const Plan& plan, std::ostream& out) {
    for (const float piece : plan.unplaced) {
        out << "*** PIECE " << g(static_cast<long double>(piece) - job.kerf) << " CAN'T BE ASSIGNED ***\n";
    }
}

void print_cutting_list(const Job& job, const Plan& plan, std::ostream& out) {
    Waste waste;
    if (plan.records.empty()) {
        // With no remnant records one empty record is printed, showing length 0 and no waste.
        print_record(job, RemnantRecord{}, waste, out);
    }
    for (const RemnantRecord& record : plan.records) print_record(job, record, waste, out);
    // assigned counts placed pieces and total_piece_count sums the file's counts, so the gap is
    // the number left unplaced.
    if (waste.assigned < job.total_piece_count) {
        out << "\n*** WARNING: " << job.total_piece_count - waste.assigned << " PIECE(S) NOT ASSIGNED ***\n";
    }
    out << "\ntheoretical possible waste = " << g(job.total_remnant_length) << " - "
        << g(job.total_required_length) << " = "
        << g(static_cast<long double>(job.total_remnant_length) - job.total_required_length) << '\n';
    out << "kerf waste = " << g(waste.kerf) << '\n';
    out << "drop waste = " << g(waste.drop) << '\n';
    out << "kerf + drop waste = " << g(static_cast<long double>(waste.kerf) + waste.drop) << '\n';
}

}  // namespace remnant
