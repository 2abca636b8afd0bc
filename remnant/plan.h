#pragma once

#include <cstdint>
#include <vector>

#include "job.h"

namespace remnant {

// 0 when a and b are equal within 0.001, +1 when a is greater, -1 when it is smaller.
// The difference is rounded to single precision before it is judged.
int fits_within(float a, float b);

struct RemnantRecord {
    float length = 0.0F;
    float remaining = 0.0F;
    std::vector<float> pieces;  // each piece's length plus the kerf, in the order placed
};

struct Plan {
    std::vector<RemnantRecord> records;  // the remnants up to the first of length 0
    std::vector<float> unplaced;         // pieces (plus kerf) no remnant could take, in order
};

// Every physical piece once, longest first, with the kerf added and rounded to single precision.
std::vector<float> expand_pieces(const Job& job);

// One record per remnant in sorted order; a remnant of length 0 ends the list.
std::vector<RemnantRecord> load_records(const Job& job);

// Places every piece by first fit, then walks the later records toward the best fit.
Plan assign_pieces(const std::vector<float>& pieces, std::vector<RemnantRecord> records);

}  // namespace remnant
