#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cutopt {

enum class StockKind { standard, remnant, bought };

// One stock length of the plan and the pieces cut from it, longest first; each piece also
// takes the kerf.
struct StockUse {
    StockKind kind = StockKind::standard;
    std::uint64_t length = 0;
    std::vector<std::uint64_t> pieces;
};

// One objective of the plan: its value, the bound no plan can pass, and whether they meet.
struct Objective {
    std::string name;      // "standard lengths", "bought lengths", "placed length", "remnant length cut"
    bool is_length = false;  // value and bound are lengths in thousandths, not counts
    bool maximised = false;
    std::uint64_t value = 0;
    std::uint64_t bound = 0;
    bool proven = false;
};

struct Plan {
    std::uint64_t kerf = 0;
    std::vector<StockUse> stocks;
    std::vector<std::uint64_t> unplaced;  // pieces no stock length can hold, longest first
    std::vector<Objective> objectives;    // in the order they were optimised

    bool proven() const {
        for (const Objective& o : objectives) {
            if (!o.proven) return false;
        }
        return true;
    }
    std::uint64_t kerf_of(const StockUse& stock) const { return kerf * stock.pieces.size(); }
    std::uint64_t drop_of(const StockUse& stock) const {
        std::uint64_t used = kerf_of(stock);
        for (const auto piece : stock.pieces) used += piece;
        return stock.length - used;
    }
};

}  // namespace cutopt
