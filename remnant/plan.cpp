/*
 * Builds the cutting plan: expand_pieces lists every piece with kerf, load_records makes a record
 * per remnant, and assign_pieces puts each piece in list order into a remnant found by first fit
 * and refined toward best fit, subtracting it from that remnant's remaining length. Pieces that
 * fit nowhere are kept as unplaced. Comparisons use fits_within's 0.001 tolerance.
 */
#include "plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace remnant {

int fits_within(float a, float b) {
    constexpr float tolerance = 0.001F;
    // Example: a remnant with 10.0005 left takes a piece of 10, since the difference is within the
    // tolerance.
    const auto difference = static_cast<float>(static_cast<long double>(a) - b);
    if (std::fabs(difference) <= tolerance) return 0;
    return difference > 0.0F ? 1 : -1;
}

std::vector<float> expand_pieces(const Job& job) {
    std::vector<float> pieces;
    for (const PieceType& type : job.pieces) {
        const auto with_kerf = static_cast<float>(static_cast<long double>(type.length) + job.kerf);
        // A negative count adds no pieces.
        pieces.insert(pieces.end(), static_cast<std::size_t>(std::max(type.count, 0)), with_kerf);
    }
    return pieces;
}

std::vector<RemnantRecord> load_records(const Job& job) {
    std::vector<RemnantRecord> records;
    for (const float length : job.remnants) {
        // Remnants are sorted longest first, so everything from the first zero on is zero or
        // negative.
        if (length == 0.0F) break;
        records.push_back({length, length, {}});
    }
    return records;
}

namespace {

std::optional<std::size_t> first_fit(const std::vector<RemnantRecord>& records, float piece) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (fits_within(records[r].remaining, piece) >= 0) return r;
    }
    return std::nullopt;
}

// Each record is compared with the current best only: equality within the tolerance is
// not transitive, so this is not always the least remaining length.
std::size_t best_fit(const std::vector<RemnantRecord>& records, std::size_t first, float piece) {
    std::size_t best = first;
    for (std::size_t j = first + 1; j < records.size(); ++j) {
        // A later record replaces the best when its remaining length is smaller by more than the
        // tolerance and it still takes the piece.
        if (fits_within(records[best].remaining, records[j].remaining) > 0 &&
            fits_within(records[j].remaining, piece) >= 0) {
            best = j;
        }
    }
    return best;
}

}  // namespace

Plan assign_pieces(const std::vector<float>& pieces, std::vector<RemnantRecord> records) {
    Plan plan{std::move(records), {}};
    for (const float piece : pieces) {
        const auto first = first_fit(plan.records, piece);
        if (!first) {
            plan.unplaced.push_back(piece);
            continue;
        }
        RemnantRecord& best = plan.records[best_fit(plan.records, *first, piece)];
        best.remaining = static_cast<float>(static_cast<long double>(best.remaining) - piece);
        best.pieces.push_back(piece);
    }
    return plan;
}

}  // namespace remnant
