#include "greedy.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

namespace cutopt {

namespace {

std::vector<std::size_t> longest_first(const std::vector<ItemType>& items) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return items[a].size > items[b].size; });
    return order;
}

// Counts split into 0-1 copies of 1, 2, 4, ... pieces, longest items first, so that any count
// up to the demand is a choice of copies and a fill prefers long pieces.
struct Copy {
    std::size_t item;
    std::uint64_t times;
};

// The places of a list still open, each found from any place before it in near constant time:
// every closed place points on to a later one, and a look-up shortens the path it walks. Eight
// bytes a place, where a set of a million places takes fifty.
class OpenPlaces {
public:
    explicit OpenPlaces(std::size_t size) : next_(size + 1) { std::iota(next_.begin(), next_.end(), std::size_t{0}); }

    // The first open place at or after `from`; the list's size when none is.
    std::size_t first_from(std::size_t from) {
        std::size_t at = from;
        while (next_[at] != at) at = next_[at];
        for (std::size_t step = from; step != at;) step = std::exchange(next_[step], at);
        return at;
    }
    void close(std::size_t place) { next_[place] = place + 1; }

private:
    std::vector<std::size_t> next_;  // the place itself while open; the end stays open
};

// Longest first, as many of each item as still fit: the items still wanted are found by their
// place in the order, so that a pattern costs a few look-ups per item it takes, however many
// items there are.
class FirstFit {
public:
    FirstFit(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand)
        : items_(items), order_(longest_first(items)), wanted_(order_.size()) {
        for (std::size_t k = 0; k < order_.size(); ++k) {
            if (demand[order_[k]] == 0 || items[order_[k]].size == 0) wanted_.close(k);
        }
    }

    std::vector<Piece> pattern(const std::vector<std::uint64_t>& demand, std::uint64_t capacity) {
        std::vector<Piece> pattern;
        std::uint64_t room = capacity;
        for (std::size_t at = wanted_.first_from(first_within(room)); at < order_.size();) {
            const std::size_t i = order_[at];
            if (demand[i] == 0) {
                wanted_.close(at);
                at = wanted_.first_from(at + 1);
                continue;
            }
            const std::uint64_t copies = std::min(demand[i], room / items_[i].size);
            if (copies > 0) pattern.push_back({i, copies});
            room -= copies * items_[i].size;
            at = wanted_.first_from(std::max(at + 1, first_within(room)));
        }
        return pattern;
    }

private:
    // The first place in the order whose item is at most `room` long.
    std::size_t first_within(std::uint64_t room) const {
        return static_cast<std::size_t>(std::ranges::partition_point(order_, [&](std::size_t i) { return items_[i].size > room; }) -
                                        order_.begin());
    }

    const std::vector<ItemType>& items_;
    std::vector<std::size_t> order_;
    OpenPlaces wanted_;
};

// The fullest single pattern for the demands, by a subset sum over a bit table: copy by copy
// (counts split into copies of 1, 2, 4, ... pieces, longest items first, so that any count is a
// choice of copies and a fill prefers long pieces), every load reachable with it is marked, and
// the first copy that reached each load is kept. That copy's predecessor load was reached by
// earlier copies only, so walking back from the fullest load uses each copy at most once. The
// order and the table of first copies are kept from fill to fill; the table is only read where
// a load was reached in the same fill, so it is never cleared.
class ExactFill {
public:
    ExactFill(const std::vector<ItemType>& items, std::uint64_t capacity)
        : items_(items), order_(longest_first(items)), capacity_(capacity),
          first_(static_cast<std::size_t>(capacity) + 1) {}

    // Nothing when the deadline passes first: one fill over many item types and a long table can
    // take a while, and the deadline is the caller's to keep.
    std::optional<std::vector<Piece>> fill(const std::vector<std::uint64_t>& demand, const Deadline& deadline) {
        split(demand);
        const std::size_t words = static_cast<std::size_t>(capacity_ / 64 + 1);
        reach_.assign(words, 0);
        reach_[0] = 1;
        for (std::size_t c = 0; c < copies_.size(); ++c) {
            if (c % 64 == 63 && deadline.passed(64 * words)) return std::nullopt;
            mark(c, items_[copies_[c].item].size * copies_[c].times, words);
            if ((reach_[capacity_ / 64] >> (capacity_ % 64)) & 1) break;
        }
        std::uint64_t load = capacity_;
        while (((reach_[load / 64] >> (load % 64)) & 1) == 0) --load;
        std::vector<Piece> pieces;
        while (load > 0) {  // an item's copies are next to each other, so its pieces gather
            const Copy& copy = copies_[first_[load]];
            if (pieces.empty() || pieces.back().type != copy.item) pieces.push_back({copy.item, 0});
            pieces.back().copies += copy.times;
            load -= items_[copy.item].size * copy.times;
        }
        std::ranges::sort(pieces, {}, &Piece::type);
        return pieces;
    }

private:
    void split(const std::vector<std::uint64_t>& demand) {
        copies_.clear();
        for (const std::size_t i : order_) {
            if (items_[i].size == 0) continue;
            std::uint64_t left = std::min(demand[i], capacity_ / items_[i].size);
            for (std::uint64_t times = 1; left > 0; times *= 2) {
                const std::uint64_t take = std::min(times, left);
                copies_.push_back({i, take});
                left -= take;
            }
        }
    }

    // Marks every load that copy c, weighing w, newly reaches.
    void mark(std::size_t c, std::uint64_t w, std::size_t words) {
        const std::size_t word_shift = static_cast<std::size_t>(w / 64);
        const unsigned bit_shift = static_cast<unsigned>(w % 64);
        for (std::size_t k = words; k-- > word_shift;) {
            std::uint64_t shifted = reach_[k - word_shift] << bit_shift;
            if (bit_shift != 0 && k > word_shift) shifted |= reach_[k - word_shift - 1] >> (64 - bit_shift);
            std::uint64_t fresh = shifted & ~reach_[k];
            if (k == words - 1 && (capacity_ + 1) % 64 != 0) fresh &= (std::uint64_t{1} << ((capacity_ + 1) % 64)) - 1;
            reach_[k] |= fresh;
            for (; fresh != 0; fresh &= fresh - 1) {
                first_[k * 64 + static_cast<std::size_t>(std::countr_zero(fresh))] = static_cast<std::uint32_t>(c);
            }
        }
    }

    const std::vector<ItemType>& items_;
    std::vector<std::size_t> order_;
    std::uint64_t capacity_;
    std::vector<Copy> copies_;
    std::vector<std::uint64_t> reach_;
    std::vector<std::uint32_t> first_;
};

// How many stock lengths alike the pattern can cut before some item runs short.
std::uint64_t repeats(const std::vector<Piece>& pattern, const std::vector<std::uint64_t>& demand) {
    std::uint64_t times = std::numeric_limits<std::uint64_t>::max();
    for (const Piece& piece : pattern) times = std::min(times, demand[piece.type] / piece.copies);
    return times;
}

}  // namespace

std::vector<Cut> best_fit_decreasing(const std::vector<ItemType>& items, std::uint64_t capacity) {
    std::vector<std::vector<Piece>> bins;
    std::multimap<std::uint64_t, std::size_t> by_room;  // room left -> bin
    for (const std::size_t type : longest_first(items)) {
        const std::uint64_t size = items[type].size;
        for (std::uint64_t n = 0; n < items[type].count; ++n) {
            auto fit = by_room.lower_bound(size);
            std::size_t bin = bins.size();
            std::uint64_t room = capacity;
            if (fit != by_room.end()) {
                bin = fit->second;
                room = fit->first;
                by_room.erase(fit);
            } else {
                bins.emplace_back();
            }
            // Types are placed one after another, so a bin's last entry is the type, if it has it.
            if (bins[bin].empty() || bins[bin].back().type != type) bins[bin].push_back({type, 0});
            ++bins[bin].back().copies;
            by_room.emplace(room - size, bin);
        }
    }
    std::vector<Cut> cuts;
    for (auto& bin : bins) cuts.push_back({0, std::move(bin), 1});
    return merged(std::move(cuts));
}

std::vector<Cut> fill_by_multiplicity(const std::vector<ItemType>& items, std::vector<std::uint64_t>& demand,
                                      std::uint64_t capacity, const Deadline& deadline, std::uint64_t most_lengths) {
    std::vector<Cut> cuts;
    FirstFit first_fit(items, demand);
    std::optional<ExactFill> exact_fill;
    if (capacity <= largest_table && !deadline.passed()) exact_fill.emplace(items, capacity);
    while (most_lengths > 0) {
        std::optional<std::vector<Piece>> filled;
        if (exact_fill && !deadline.passed()) filled = exact_fill->fill(demand, deadline);
        if (deadline.passed()) exact_fill.reset();  // its tables are the size of the job: room for the cuts
        const std::vector<Piece> pieces = filled ? std::move(*filled) : first_fit.pattern(demand, capacity);
        if (pieces.empty()) break;
        const std::uint64_t times = std::min(repeats(pieces, demand), most_lengths);
        most_lengths -= times;
        for (const Piece& piece : pieces) demand[piece.type] -= piece.copies * times;
        cuts.push_back({0, pieces, times});  // a copy holds no spare capacity: a plan may have a million cuts
    }
    return cuts;
}

std::uint64_t fill_kind(const std::vector<ItemType>& items, std::vector<std::uint64_t>& demand, std::size_t kind,
                        std::uint64_t capacity, const Deadline& deadline, std::vector<Cut>& cuts, std::uint64_t most_lengths) {
    std::uint64_t lengths = 0;
    for (Cut& cut : fill_by_multiplicity(items, demand, capacity, deadline, most_lengths)) {
        cut.stock = kind;
        lengths += cut.times;
        cuts.push_back(std::move(cut));
    }
    return lengths;
}

std::vector<Cut> fill_within(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand,
                             const std::vector<std::uint64_t>& capacities, const std::vector<std::uint64_t>& counts,
                             const Deadline& deadline) {
    std::vector<std::size_t> order(counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, std::greater<>(), [&](std::size_t k) { return capacities[k]; });
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint64_t> left = demand;
        std::vector<Cut> cuts;
        for (const std::size_t k : order) fill_kind(items, left, k, capacities[k], deadline, cuts, counts[k]);
        if (std::ranges::all_of(left, [](std::uint64_t d) { return d == 0; })) return cuts;
        std::ranges::reverse(order);
    }
    return {};
}

namespace {

// Best fit decreasing places pieces one by one; above this many it is left to the fill by
// multiplicity.
constexpr std::uint64_t most_pieces_one_by_one = 200'000;

std::vector<ItemType> with_counts(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand) {
    std::vector<ItemType> left = items;
    for (std::size_t i = 0; i < items.size(); ++i) left[i].count = demand[i];
    return left;
}

std::uint64_t piece_count(const std::vector<std::uint64_t>& demand) {
    return std::accumulate(demand.begin(), demand.end(), std::uint64_t{0});
}

}  // namespace

// The better of best fit decreasing, which works piece by piece and so only on jobs of moderate
// size, and the fill by multiplicity, which plans any number of pieces.
std::vector<Cut> greedy_plan(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand,
                             std::uint64_t capacity, const Deadline& deadline) {
    std::vector<std::uint64_t> left = demand;
    std::vector<Cut> best = fill_by_multiplicity(items, left, capacity, deadline);
    if (piece_count(demand) <= most_pieces_one_by_one) {
        std::vector<Cut> fitted = best_fit_decreasing(with_counts(items, demand), capacity);
        if (lengths_of(fitted) < lengths_of(best)) best = std::move(fitted);
    }
    return best;
}

}  // namespace cutopt
