#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../job/job.h"

namespace cutopt {

inline constexpr std::size_t no_name = static_cast<std::size_t>(-1);

// Pieces of one length, and how many; once named, all of one name.
struct PieceRun {
    std::uint64_t length = 0;
    std::uint64_t count = 0;
    std::size_t name = no_name;  // into the job's named pieces

    bool operator==(const PieceRun&) const = default;
};

// Stock lengths of one kind cut alike: the pieces each of them gives, in the order they are cut
// (longest first), and how many lengths are cut so. Every piece also takes the kerf, and both
// ends of the length the trim.
struct StockCut {
    std::size_t kind = 0;  // into the job's stock kinds
    std::uint64_t times = 0;
    std::vector<PieceRun> pieces;
};

// One objective of the plan: its value, the bound no plan can pass, and whether they meet.
struct Objective {
    std::string name;        // "standard lengths", "bought lengths", "stock price", "placed length", "remnant length cut"
    bool is_length = false;  // value and bound are thousandths, printed with three decimals
    bool maximised = false;
    std::uint64_t value = 0;
    std::uint64_t bound = 0;
    bool proven = false;
    bool limit_reached = false;  // not proven because the time limit stopped the search
    std::optional<std::size_t> material = std::nullopt;  // of a job of several materials: the one it is about
};

struct Plan {
    std::vector<StockCut> cuts;
    std::vector<PieceRun> unplaced;       // pieces no stock kind can hold, or left over; longest first
    std::vector<Objective> objectives;    // in the order they were optimised

    bool proven() const {
        for (const Objective& o : objectives) {
            if (!o.proven) return false;
        }
        return true;
    }
};

// How many pieces one stock length of the cut gives.
std::uint64_t pieces_on(const StockCut& cut);

// What the pieces take of a stock length, each with its kerf.
std::uint64_t load_of(const std::vector<PieceRun>& pieces, std::uint64_t kerf);

// What is left of a stock length of the given capacity after pieces of the given sizes (lengths
// with their kerf): nothing when the last piece ends within a kerf of the end, as the saw then
// takes the rest.
std::uint64_t drop_left(std::uint64_t capacity, std::uint64_t sizes);

// The drop of one stock length of the cut in the job, after its trim.
std::uint64_t drop_of(const StockCut& cut, const Job& job);

// The kerf the saw takes behind a piece that ends `end` into a length that ends at `stop`: a whole
// kerf, or only what is left of the length when that is less.
std::uint64_t kerf_behind(std::uint64_t end, std::uint64_t stop, std::uint64_t kerf);

// The kerf one stock length of the cut takes: a kerf behind every piece, less what the length
// lacks behind the last.
std::uint64_t kerf_of(const StockCut& cut, const Job& job);

// Whether the job keeps a drop this long as an offcut rather than waste.
bool kept(std::uint64_t drop, const Job& job);

}  // namespace cutopt
