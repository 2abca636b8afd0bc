#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "../problem/cut.h"

namespace cutopt {

// Worths and sums of the proofs that may pass 64 bits.
__extension__ using Worth = __int128;

// Where a load no pattern reaches stands in a table of worths: far below any pattern's worth.
template <typename W>
constexpr W unreached_worth() {
    if constexpr (std::is_same_v<W, Worth>) {
        return -(Worth{1} << 120);
    } else {
        return std::numeric_limits<W>::lowest();
    }
}

// What a table of worths by load holds.
enum class Loads {
    within,  // for each room, the most worth of a pattern that fits it; items of no worth stay out
    exact,   // for each load, the most worth of a pattern of exactly that load, or unreached_worth
};

// What to fill a knapsack over loads with. Item i weighs `weights[i]`, is worth `worths[i]` and is
// taken at most `limit[i]` times. Pricing fills it in floating point; proofs in whole numbers,
// so that they are exact.
template <typename W>
struct KnapsackFill {
    const std::vector<std::uint64_t>& weights;
    const std::vector<W>& worths;
    const std::vector<std::uint64_t>& limit;
    std::uint64_t rooms = 0;  // the longest load the table answers for
    Loads loads = Loads::within;
    bool patterns = true;  // keep what each load took, so that pattern() can read it back
    // The order the items are taken in; by index when null. Arcs need the path order (arcs.h).
    const std::vector<std::size_t>* order = nullptr;
    // By item: empty, or the worth of the item's arc from each load, added to each copy that
    // starts there. Copies of one item lie end to end, so a pattern's arcs are those of its path.
    const std::vector<std::vector<W>>* arc_worth = nullptr;
    // Past this much work (cells times the halvings of each limit), items repeat without limit,
    // which only makes patterns richer: a bound or a refutation over them still holds.
    double most_work = HUGE_VAL;
};

// The one knapsack over the loads of a stock length, for pricing and for proofs. Counts are
// split into chunks of 1, 2, 4, ... copies, each taken at most once, so that any count up to the
// limit is a choice of chunks; one bit per chunk and load says whether the load took it. The
// tables are kept between fills, so that pricing allocates nothing.
template <typename W>
class LoadKnapsack {
public:
    static constexpr W unreached = unreached_worth<W>();

    void fill(const KnapsackFill<W>& what) {
        chunks_ = chunks_of(what);
        best_.assign(what.rooms + 1, what.loads == Loads::exact ? unreached : W{});
        best_[0] = W{};
        row_words_ = what.patterns ? what.rooms / 64 + 1 : 0;
        taken_.assign(chunks_.size() * row_words_, 0);
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const Chunk& chunk = chunks_[c];
            const W gain = what.worths[chunk.item] * static_cast<W>(chunk.copies);
            const std::vector<W>* arcs = nullptr;
            if (what.arc_worth && !(*what.arc_worth)[chunk.item].empty()) arcs = &(*what.arc_worth)[chunk.item];
            std::uint64_t* taken = what.patterns ? taken_.data() + c * row_words_ : nullptr;
            if (chunk.repeats) {
                add_repeated(chunk, gain, taken);
            } else if (arcs) {
                add_with_arcs(chunk, gain, *arcs, what.weights[chunk.item], taken);
            } else {
                add_chunk(chunk, gain, taken);
            }
        }
    }

    W best(std::uint64_t load) const { return best_[load]; }
    bool reached(std::uint64_t load) const { return best_[load] != unreached; }
    std::vector<W> release() { return std::move(best_); }
    // The cells the last fill worked through: the work a deadline counts for it.
    std::uint64_t work() const { return chunks_.size() * best_.size(); }

    // The pattern the table holds for this load, by item. A chunk's bits are only set at loads
    // it fits, so the walk back from any load stays within the table.
    std::vector<Piece> pattern(std::uint64_t load) const {
        std::vector<Piece> pieces;
        for (std::size_t c = chunks_.size(); c-- > 0;) {
            const Chunk& chunk = chunks_[c];
            while (took(c, load)) {
                pieces.push_back({chunk.item, chunk.copies});
                load -= chunk.span;
                if (!chunk.repeats) break;
            }
        }
        std::ranges::sort(pieces, {}, &Piece::type);
        std::vector<Piece> merged;
        for (const Piece& piece : pieces) {
            if (!merged.empty() && merged.back().type == piece.type) {
                merged.back().copies += piece.copies;
            } else {
                merged.push_back(piece);
            }
        }
        return merged;
    }

private:
    struct Chunk {
        std::size_t item = 0;
        std::uint64_t copies = 0;
        std::uint64_t span = 0;  // their weight together
        bool repeats = false;    // taken as often as the loads allow
    };

    static std::vector<Chunk> chunks_of(const KnapsackFill<W>& what) {
        const std::size_t n = what.weights.size();
        std::vector<std::uint64_t> bounded(n, 0);
        double work = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t weight = what.weights[i];
            if (weight == 0 || weight > what.rooms) continue;
            if (what.loads == Loads::within && what.worths[i] <= W{} + tiny()) continue;
            bounded[i] = std::min(what.limit[i], what.rooms / weight);
            if (bounded[i] > 0) work += std::log2(static_cast<double>(bounded[i]) + 1.0) * static_cast<double>(what.rooms);
        }
        const bool repeat = work > what.most_work;
        std::vector<Chunk> chunks;
        for (std::size_t at = 0; at < n; ++at) {
            const std::size_t i = what.order ? (*what.order)[at] : at;
            if (bounded[i] == 0) continue;
            if (repeat) {
                chunks.push_back({i, 1, what.weights[i], true});
                continue;
            }
            std::uint64_t left = bounded[i];
            for (std::uint64_t copies = 1; left > 0; copies *= 2) {
                const std::uint64_t take = std::min(copies, left);
                chunks.push_back({i, take, what.weights[i] * take, false});
                left -= take;
            }
        }
        return chunks;
    }

    // Floating-point worths that differ by less than this are equal, so that a load keeps the
    // pattern it found first.
    static constexpr W tiny() {
        if constexpr (std::is_floating_point_v<W>) {
            return W{1e-12};
        } else {
            return W{};
        }
    }

    bool took(std::size_t chunk, std::uint64_t load) const {
        return (taken_[chunk * row_words_ + load / 64] >> (load % 64)) & 1;
    }

    static void mark(std::uint64_t* taken, std::uint64_t load) {
        if (taken) taken[load / 64] |= std::uint64_t{1} << (load % 64);
    }

    // Whether a worth may be built on this one: not on an unreached load. In floating point the
    // unreached worth absorbs any gain, so the loops below need no branch; whole numbers would
    // overflow, and skipping the load is cheaper for them than choosing between two sums.
    static bool builds_on(W from) {
        if constexpr (std::is_floating_point_v<W>) {
            return true;
        } else {
            return from != unreached;
        }
    }

    // Each load from the loads before the chunk, so that it is taken at most once: downward.
    void add_chunk(const Chunk& chunk, W gain, std::uint64_t* taken) {
        const std::uint64_t span = chunk.span;
        for (std::uint64_t load = best_.size() - 1; load >= span; --load) {
            const W from = best_[load - span];
            if (!builds_on(from)) continue;
            const W with = from + gain;
            if (with > best_[load] + tiny()) {
                best_[load] = with;
                mark(taken, load);
            }
        }
    }

    // The same, each copy also worth its arc from the load it starts at.
    void add_with_arcs(const Chunk& chunk, W gain, const std::vector<W>& arcs, std::uint64_t weight,
                       std::uint64_t* taken) {
        for (std::uint64_t load = best_.size() - 1; load >= chunk.span; --load) {
            const std::uint64_t start = load - chunk.span;
            if (!builds_on(best_[start])) continue;
            W arc_sum{};
            for (std::uint64_t c = 0; c < chunk.copies; ++c) arc_sum += arcs[start + c * weight];
            const W with = best_[start] + (gain + arc_sum);
            if (with > best_[load] + tiny()) {
                best_[load] = with;
                mark(taken, load);
            }
        }
    }

    // Upward, so that a load may build on one that took the item already.
    void add_repeated(const Chunk& chunk, W gain, std::uint64_t* taken) {
        for (std::uint64_t load = chunk.span; load < best_.size(); ++load) {
            const W from = best_[load - chunk.span];
            if (!builds_on(from)) continue;
            const W with = from + gain;
            if (with > best_[load] + tiny()) {
                best_[load] = with;
                mark(taken, load);
            }
        }
    }

    std::vector<Chunk> chunks_;
    std::vector<W> best_;
    std::vector<std::uint64_t> taken_;  // one row of bits per chunk, one bit per load
    std::size_t row_words_ = 0;
};

// The table of worths by load alone, for proofs that need no pattern back.
template <typename W>
std::vector<W> worth_by_load(const std::vector<std::uint64_t>& weights, const std::vector<W>& worths,
                             const std::vector<std::uint64_t>& limit, std::uint64_t rooms, double most_work = 4e8) {
    LoadKnapsack<W> knapsack;
    knapsack.fill({.weights = weights, .worths = worths, .limit = limit, .rooms = rooms, .loads = Loads::exact,
                   .patterns = false, .most_work = most_work});
    return knapsack.release();
}

}  // namespace cutopt
