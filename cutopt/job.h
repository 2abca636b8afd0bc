#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cutopt {

// Pieces of one length; all lengths are whole thousandths of a unit.
struct PieceGroup {
    std::uint64_t length = 0;
    std::uint64_t count = 0;
};

struct Job {
    bool remnants = false;
    std::uint64_t kerf = 0;                     // taken by every piece
    std::uint64_t standard_length = 0;          // standard-length files
    std::vector<std::uint64_t> remnant_lengths; // remnant files, longest first
    std::optional<std::uint64_t> buy;           // bought standard length, with remnants
    std::vector<PieceGroup> pieces;             // longest first
};

// A data file that cannot be planned: where and why.
struct DataError {
    std::size_t line = 0;  // 0 when no line is to blame
    std::string message;
};

}  // namespace cutopt
