#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "items.h"

namespace cutopt {

// A pattern read as a path of loads: its types longest first, each copy an arc from the load
// before it. Two patterns share an arc when they cut a copy of the same type starting at the
// same load, so a bound on an arc's flow is a constraint a knapsack over loads can still price.
struct Arc {
    std::size_t type = 0;
    std::uint64_t load = 0;
    auto operator<=>(const Arc&) const = default;
};

// The order of the paths: longest type first, then by index.
std::vector<std::size_t> path_order(const std::vector<std::uint64_t>& sizes);

// The arcs of a pattern, in path order.
std::vector<Arc> arcs_of(std::span<const Piece> pieces, const std::vector<std::uint64_t>& sizes,
                         const std::vector<std::size_t>& order);

// The knapsack over loads with a worth per item type and per arc: for every load up to the
// capacity, the most a pattern of exactly that load is worth, at most `limit[i]` copies of type
// i; and the pattern itself. W is double for pricing and a whole number type for proofs.
template <typename W>
class ArcKnapsack {
public:
    ArcKnapsack(const std::vector<std::uint64_t>& sizes, std::uint64_t capacity)
        : sizes_(sizes), order_(path_order(sizes)), capacity_(capacity) {}

    // `arc_worth[i]` is empty, or holds the worth of type i's arc from each load.
    void fill(const std::vector<W>& worth, const std::vector<std::vector<W>>& arc_worth,
              const std::vector<std::uint64_t>& limit, W unreached) {
        const std::size_t width = capacity_ + 1;
        best_.assign(width, unreached);
        best_[0] = W{};
        taken_.assign(order_.size() * width, 0);
        for (std::size_t at = 0; at < order_.size(); ++at) {
            const std::size_t i = order_[at];
            const std::uint64_t size = sizes_[i];
            if (limit[i] == 0 || size == 0 || size > capacity_) continue;
            std::vector<W> next = best_;
            for (std::uint64_t from = 0; from + size <= capacity_; ++from) {
                if (best_[from] == unreached) continue;
                W sum = best_[from];
                std::uint64_t load = from;
                for (std::uint32_t copies = 1; copies <= limit[i] && load + size <= capacity_; ++copies) {
                    sum += worth[i] + (arc_worth[i].empty() ? W{} : arc_worth[i][load]);
                    load += size;
                    if (sum > next[load]) {
                        next[load] = sum;
                        taken_[at * width + load] = copies;
                    }
                }
            }
            best_ = std::move(next);
        }
    }

    // The worth of the richest pattern of exactly this load, or `unreached`.
    W best(std::uint64_t load) const { return best_[load]; }

    std::vector<Piece> pattern(std::uint64_t load) const {
        std::vector<Piece> pieces;
        for (std::size_t at = order_.size(); at-- > 0;) {
            const std::uint32_t copies = taken_[at * (capacity_ + 1) + load];
            if (copies == 0) continue;
            pieces.push_back({order_[at], copies});
            load -= sizes_[order_[at]] * copies;
        }
        return pieces;
    }

private:
    std::vector<std::uint64_t> sizes_;
    std::vector<std::size_t> order_;
    std::uint64_t capacity_;
    std::vector<W> best_;
    std::vector<std::uint32_t> taken_;  // copies of the type at each step of the order, by load
};

}  // namespace cutopt
