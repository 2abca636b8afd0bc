#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace remnant {

struct PieceType {
    int count = 0;
    float length = 0.0F;
    std::size_t line = 0;  // of the data file
};

// The job as read from the data file, with both lists sorted longest first.
// Every total is rounded to single precision when stored.
struct Job {
    float kerf = 0.0F;
    std::size_t kerf_line = 0;
    std::vector<float> remnants;
    std::vector<std::size_t> remnant_lines;  // the data file's line of each remnant
    float largest_remnant = 0.0F;
    float total_remnant_length = 0.0F;
    std::vector<PieceType> pieces;
    std::int64_t total_piece_count = 0;
    float total_required_length = 0.0F;
    float total_with_kerf = 0.0F;
};

// A run that cannot go on: the text to print, and how many alarm tones follow it.
struct Stop {
    std::string message;
    int tones = 1;
    std::size_t line = 0;  // the data file's line it concerns; 0 for none
};

// At most this many remnants, and this many piece types, fit in a job.
inline constexpr std::size_t max_items = 99;

}  // namespace remnant
