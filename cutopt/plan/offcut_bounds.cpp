#include <algorithm>
#include <limits>

#include "../solve/bounds/exact_total.h"
#include "offcuts.h"

namespace cutopt {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

std::uint64_t clamped(Wide value) { return value > most ? most : static_cast<std::uint64_t>(value); }

// What every plan alike in the other objectives shares with this one: the stock it cuts (by
// remnant length, by lengths bought or by price) and the pieces it places (all of them, or the
// same piece length).
struct Totals {
    std::uint64_t remnant_length = 0;  // of counted stock cut
    std::uint64_t lengths_bought = 0;
    std::uint64_t price = 0;
    std::uint64_t placed_length = 0;
    std::uint64_t placed_size = 0;  // with the kerf
};

Totals totals_of(const Job& job, const Plan& plan) {
    Totals t;
    for (const StockCut& cut : plan.cuts) {
        const StockKind& kind = job.stock[cut.kind];
        if (kind.available) t.remnant_length += kind.length * cut.times;
        else t.lengths_bought += cut.times;
        t.price += kind.price * cut.times;
        for (const PieceRun& run : cut.pieces) {
            t.placed_length += run.length * run.count * cut.times;
            t.placed_size += (run.length + job.kerf) * run.count * cut.times;
        }
    }
    return t;
}

bool fits_some_kind(const Job& job, std::uint64_t length) {
    return std::ranges::any_of(job.stock, [&](const StockKind& kind) { return can_hold(kind, job, length + job.kerf); });
}

// The least the placed pieces take with their kerf: all of them when the plan leaves none that
// fits, else as few pieces as make the placed length, the longest.
std::uint64_t least_placed_size(const Job& job, const Plan& plan, const Totals& t) {
    const bool all_placed = std::ranges::none_of(plan.unplaced, [&](const PieceRun& run) { return fits_some_kind(job, run.length); });
    if (all_placed) {
        // Pieces of no length add nothing to the placed length: a plan alike may leave them out.
        std::uint64_t nothing = 0;
        for (const PieceGroup& group : job.pieces) nothing += group.length == 0 && job.remnants ? group.count : 0;
        return t.placed_size - std::min(t.placed_size, nothing * job.kerf);
    }
    std::uint64_t length = 0, pieces = 0;
    for (const PieceGroup& group : job.pieces) {
        if (length >= t.placed_length) break;
        const std::uint64_t wanted = group.length == 0 ? 0 : (t.placed_length - length + group.length - 1) / group.length;
        const std::uint64_t taken = std::min(group.count, wanted);
        length += taken * group.length;
        pieces += taken;
    }
    return clamped(Wide{t.placed_length} + Wide{pieces} * job.kerf);
}

// The most the counted stock cut can hold of the pieces' sizes (trimmed, with the kerf the last
// piece may leave out when `rooms`): remnants of exactly the remnant length this plan cuts, or that length at
// the best ratio of room to length.
Wide most_counted_capacity(const Job& job, const Totals& t, bool rooms) {
    std::vector<WeightedItem> remnants;
    Wide at_best_ratio = 0;
    for (const StockKind& kind : job.stock) {
        if (!kind.available || *kind.available == 0) continue;
        const std::uint64_t capacity = rooms ? room_of(kind, job) : capacity_of(kind, job.trim);
        remnants.push_back({kind.length, capacity, kind.available});
        at_best_ratio = std::max(at_best_ratio, Wide{t.remnant_length} * capacity / kind.length);
    }
    const auto exact = most_value_at(t.remnant_length, remnants);
    return exact ? Wide{*exact} : at_best_ratio;
}

// The most the stock bought can hold of the pieces' sizes (with that kerf when `rooms`): as many
// lengths, or lengths of exactly this plan's price, or that price at the best ratio of capacity
// to price; and with kinds to be had for nothing, as many of the longest of them as there are
// pieces besides.
Wide most_bought_capacity(const Job& job, const Totals& t, bool rooms) {
    std::vector<WeightedItem> kinds;
    Wide at_best_ratio = 0, free_capacity = 0;
    for (const StockKind& kind : job.stock) {
        if (kind.available) continue;
        const std::uint64_t capacity = rooms ? room_of(kind, job) : capacity_of(kind, job.trim);
        if (buys_by_count(job)) return Wide{t.lengths_bought} * capacity;
        if (kind.price == 0) {
            free_capacity = std::max(free_capacity, Wide{capacity});
            continue;
        }
        kinds.push_back({kind.price, capacity, std::nullopt});
        at_best_ratio = std::max(at_best_ratio, Wide{t.price} * capacity / kind.price);
    }
    if (free_capacity > 0) {
        std::uint64_t pieces = 0;
        for (const PieceGroup& group : job.pieces) pieces = clamped(Wide{pieces} + group.count);
        free_capacity *= pieces;  // a stock length cut holds a piece at least
    }
    const auto exact = most_value_at(t.price, kinds);
    return free_capacity + (exact ? Wide{*exact} : at_best_ratio);
}

// Whether the pieces of some stock length could take, with their kerf, a total from `past`
// beyond its trimmed length up to one kerf beyond it: with `past` 0, a length cut with no drop at
// all; with 1, a last piece that ends within a kerf of the end. True when that is too much work
// to rule out.
bool some_length_ends_within_kerf(const Job& job, std::uint64_t past) {
    constexpr std::uint64_t most_totals = 16;
    if (past > job.kerf) return false;
    if (job.kerf - past >= most_totals) return true;
    std::vector<WeightedItem> sizes;
    for (const PieceGroup& group : job.pieces) {
        if (group.length + job.kerf > 0) sizes.push_back({group.length + job.kerf, 0, group.count});
    }
    return std::ranges::any_of(job.stock, [&](const StockKind& kind) {
        const std::uint64_t capacity = capacity_of(kind, job.trim);
        if (kind.available.value_or(1) == 0 || capacity == 0) return false;
        if (!table_fits(capacity + job.kerf, sizes)) return true;
        for (std::uint64_t total = capacity + past; total <= capacity + job.kerf; ++total) {
            if (most_value_at(total, sizes)) return true;
        }
        return false;
    });
}

// The fewest stock lengths a plan alike cuts: its bought lengths or price, at the longest or
// dearest, and its remnant length, at the longest.
std::uint64_t fewest_lengths(const Job& job, const Totals& t) {
    std::uint64_t longest_remnant = 0, dearest = 0;
    for (const StockKind& kind : job.stock) {
        if (kind.available) longest_remnant = std::max(longest_remnant, kind.length);
        else dearest = std::max(dearest, kind.price);
    }
    std::uint64_t fewest = buys_by_count(job) ? t.lengths_bought : dearest > 0 ? (t.price + dearest - 1) / dearest : 0;
    if (longest_remnant > 0) fewest += (t.remnant_length + longest_remnant - 1) / longest_remnant;
    return fewest;
}

}  // namespace

std::vector<Objective> offcut_objectives(const Job& job, const Plan& plan) {
    const Totals t = totals_of(job, plan);
    Objective length{"kept offcut length", true, true, 0, 0, false};
    Objective count{"kept offcuts", false, false, 0, 0, false};
    std::uint64_t longest_drop = 0;
    for (const StockCut& cut : plan.cuts) {
        const std::uint64_t drop = drop_of(cut, job);
        if (kept(drop, job)) {
            length.value += drop * cut.times;
            count.value += cut.times;
        }
    }
    // Every stock length cut holds a piece, so no drop is longer than a capacity less the
    // shortest piece.
    std::uint64_t shortest = most;
    for (const PieceGroup& group : job.pieces) shortest = std::min(shortest, group.length + job.kerf);
    for (const StockKind& kind : job.stock) longest_drop = std::max(longest_drop, capacity_of(kind, job.trim));
    longest_drop -= std::min(longest_drop, shortest == most ? 0 : shortest);
    // Where no last piece can end within a kerf of a length's end, every stock length holds its
    // pieces with all their kerf, and the drops are the capacities less the sizes. Otherwise a
    // length may take one kerf past its capacity; a kept offcut lies behind a last piece that took
    // its kerf in full, so the rooms less the sizes count one kerf too many at least.
    const bool rooms = some_length_ends_within_kerf(job, 1);
    const std::uint64_t capacity = clamped(most_counted_capacity(job, t, rooms) + most_bought_capacity(job, t, rooms));
    const std::uint64_t size = clamped(Wide{least_placed_size(job, plan, t)} + (rooms ? job.kerf : 0));
    length.bound = capacity > size ? capacity - size : 0;
    if (length.bound < *job.keep) length.bound = 0;  // no drop can be kept
    length.bound = std::max(length.bound, length.value);
    length.proven = length.value == length.bound;
    count.bound = length.value == 0 || longest_drop == 0 ? 0 : (length.value + longest_drop - 1) / longest_drop;
    // All the drop kept and none can be nothing: every stock length cut leaves an offcut.
    if (length.proven && length.value > 0 && !some_length_ends_within_kerf(job, 0)) {
        count.bound = std::max(count.bound, fewest_lengths(job, t));
    }
    count.bound = std::min(count.bound, count.value);
    count.proven = count.value == count.bound;
    return {length, count};
}

}  // namespace cutopt
