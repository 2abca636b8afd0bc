#include "volume_bound.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace cutopt {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr Wide unlimited = ~Wide{0};

// A kind of stock as the covering sees it: its capacity, what a length costs, how many there are.
struct Cover {
    Wide capacity, cost, available;
};

// Nodes of the search for the least whole cover, at most: past them the fractional cover stands.
constexpr std::uint64_t most_cover_nodes = 200'000;

// The least cost of stock lengths whose capacities add up to `needed` at least, over the kinds
// from `first` on, cheapest per capacity first, taking part of a length where that is cheaper: a
// bound on every whole cover. `unlimited` when they cannot hold it at all.
Wide fractional_cover(const std::vector<Cover>& kinds, std::size_t first, Wide needed) {
    Wide cost = 0;
    for (std::size_t k = first; k < kinds.size() && needed > 0; ++k) {
        const Cover& kind = kinds[k];
        const Wide whole = std::min(needed / kind.capacity, kind.available);
        cost += whole * kind.cost;
        needed -= whole * kind.capacity;
        if (needed == 0 || whole == kind.available) continue;
        cost += (needed * kind.cost + kind.capacity - 1) / kind.capacity;
        needed = 0;
    }
    return needed > 0 ? unlimited : cost;
}

// The least cost of whole stock lengths that cover the need, by branch and bound over how many of
// each kind, the cheapest per capacity first and most of it first; the fractional cover of the
// rest bounds each branch. What it found and whether the search ran to its end.
class WholeCover {
public:
    explicit WholeCover(const std::vector<Cover>& kinds) : kinds_(kinds) {}

    std::pair<Wide, bool> least(Wide needed) {
        search(0, needed, 0);
        return {best_, nodes_ <= most_cover_nodes};
    }

private:
    void search(std::size_t k, Wide needed, Wide cost) {
        if (needed == 0) {
            best_ = std::min(best_, cost);
            return;
        }
        // Every node counts, one past the last kind too: a kind of endless lengths offers billions of counts.
        if (++nodes_ > most_cover_nodes || k == kinds_.size()) return;
        const Wide rest = fractional_cover(kinds_, k, needed);
        if (rest == unlimited || cost + rest >= best_) return;
        const Cover& kind = kinds_[k];
        const Wide most = std::min((needed + kind.capacity - 1) / kind.capacity, kind.available);
        for (Wide x = most + 1; x-- > 0 && nodes_ <= most_cover_nodes;) {
            search(k + 1, needed - std::min(needed, x * kind.capacity), cost + x * kind.cost);
        }
    }

    const std::vector<Cover>& kinds_;
    Wide best_ = unlimited;
    std::uint64_t nodes_ = 0;
};

// The most the drops of a plan can weigh: a stock length cut holds one piece at least, so there
// are no more of them than pieces, and none leaves more than its room less the shortest piece.
std::uint64_t most_offcut_weight(const StagedProblem& problem, const OffcutWeight& offcuts) {
    Wide pieces = 0;
    std::uint64_t shortest = ~std::uint64_t{0};
    for (const ItemType& item : problem.items) {
        pieces += item.count;
        if (item.count > 0) shortest = std::min(shortest, item.size);
    }
    std::vector<std::pair<Wide, Wide>> lengths;  // the most one length weighs, and how many there are
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        const std::uint64_t load = std::min(shortest, problem.kinds[k].capacity);
        lengths.emplace_back(offcuts.weight(k, load), problem.kinds[k].available.value_or(~std::uint64_t{0}));
    }
    std::ranges::sort(lengths, std::greater<>());
    Wide most = 0;
    for (const auto& [weight, available] : lengths) {
        const Wide taken = std::min(available, pieces);
        most += taken * weight;
        pieces -= taken;
    }
    return most > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(most);
}

}  // namespace

std::uint64_t volume_bound(const StagedProblem& problem, const Stage& stage) {
    Wide needed = 0;
    if (stage.offcuts) return 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (stage.item_cost[i] != 0) return 0;
        if (problem.forced[i]) needed += Wide{problem.items[i].size} * problem.items[i].count;
    }
    // Free stock (a rack) is all in a least cover: what it cannot hold is what the bought lengths
    // must, and the search over the counts of each kind is then only over those.
    std::vector<Cover> kinds;
    std::uint64_t costs_divisor = 0;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        const KindOfStock& kind = problem.kinds[k];
        if (kind.capacity == 0 || kind.available.value_or(1) == 0) continue;
        if (stage.kind_cost[k] == 0) {
            if (!kind.available) return 0;
            needed -= std::min(needed, Wide{kind.capacity} * *kind.available);
            continue;
        }
        kinds.push_back({kind.capacity, stage.kind_cost[k], kind.available ? Wide{*kind.available} : unlimited});
        costs_divisor = std::gcd(costs_divisor, stage.kind_cost[k]);
    }
    // Cheapest per unit of capacity first: cost a / capacity a below cost b / capacity b.
    std::ranges::sort(kinds, [](const Cover& a, const Cover& b) { return a.cost * b.capacity < b.cost * a.capacity; });
    const Wide fractional = fractional_cover(kinds, 0, needed);
    if (fractional == unlimited) return 0;  // the stock cannot hold them: nothing to bound
    // Whole lengths are bought: the least whole cover, where the search ends, is the bound;
    // where it does not, any cover costs a whole number of the prices' common divisor.
    const auto [whole, complete] = WholeCover(kinds).least(needed);
    const Wide step = std::max<std::uint64_t>(costs_divisor, 1);
    const Wide cost = complete && whole != unlimited ? std::max(whole, fractional) : (fractional + step - 1) / step * step;
    return cost > ~std::uint64_t{0} ? 0 : static_cast<std::uint64_t>(cost);
}

std::uint64_t trivial_bound(const StagedProblem& problem, const Stage& stage) {
    if (!stage.maximise) return volume_bound(problem, stage);
    // Drops kept: every stock length cut holds a piece, so none keeps more than its room less
    // the shortest piece and the kerf, and there are no more of them than pieces.
    if (stage.offcuts) return most_offcut_weight(problem, *stage.offcuts);
    std::uint64_t most = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) most += stage.item_cost[i] * problem.items[i].count;
    return most;
}

}  // namespace cutopt
