#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cutopt {

// Where a stock kind comes from: the standard length of a standard-length file, a remnant of a
// remnant file, or a length to buy.
enum class Source { standard, remnant, bought };

// Stock lengths alike; all lengths and prices are whole thousandths of a unit.
struct StockKind {
    Source source = Source::standard;
    std::uint64_t length = 0;
    std::optional<std::uint64_t> available;  // none: as many as the plan needs
    std::uint64_t price = 0;                 // of one length; the length itself unless given
    bool price_given = false;
};

// Pieces of one length.
struct PieceGroup {
    std::uint64_t length = 0;
    std::uint64_t count = 0;
};

struct Job {
    bool remnants = false;                 // read from a remnant file
    std::uint64_t kerf = 0;                // taken by every piece
    std::vector<StockKind> stock;          // remnants longest first, then the kinds to buy
    std::vector<PieceGroup> pieces;        // longest first, each length once
};

// A data file that cannot be planned: where and why.
struct DataError {
    std::size_t line = 0;  // 0 when no line is to blame
    std::string message;
};

}  // namespace cutopt
