#include "fill_lengths.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "../bounds/martello_toth.h"
#include "../bounds/refutation.h"
#include "../model/column_generation.h"
#include "../model/pattern_master.h"
#include "fill_longest.h"

namespace cutopt {

namespace {

// States known to have no plan are remembered up to this many.
constexpr std::size_t most_remembered = 100'000;

// Columns added per round of pricing: enough to save rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 20;

std::int64_t richest(const Prices& prices, const PatternPool& pool, const std::vector<std::size_t>& usable) {
    std::int64_t best = 0;
    for (const std::size_t p : usable) best = std::max(best, worth(pool.pieces(p), prices));
    return best;
}

bool fits(std::span<const Piece> pieces, const std::vector<std::uint64_t>& demand) {
    return std::ranges::all_of(pieces, [&](const Piece& piece) { return piece.copies <= demand[piece.type]; });
}

// The patterns of a list of every pattern within the waste, for the one search (fill_longest.h):
// a node offers those that hold the longest piece left, the ones its relaxation over the
// patterns still usable uses most first, and that relaxation refutes what it can.
class PoolSource {
public:
    struct Node : SearchNode {
        std::vector<std::size_t> usable;  // of the pool, at this node
        // The richest usable pattern at each kept refutation's prices, and how many refutations
        // had been kept when it was worked out.
        std::vector<std::int64_t> richest;
        std::optional<std::size_t> richest_from;
    };

    PoolSource(const std::vector<ItemType>& items, std::uint64_t capacity, const PatternPool& pool, const Deadline& deadline)
        : items_(items), capacity_(capacity), pool_(pool), deadline_(deadline), master_(items, {capacity}),
          in_master_(pool.size(), 0) {}

    void open(const Left& left, const Node* parent, Node& node);
    bool more(Node&, const Left&) const { return false; }
    // Before a branch is entered, the kept prices are tried on it with their richest pattern taken
    // over this node's usable patterns, a superset of the branch's: worked out once per node, and
    // again only when a branch kept new prices, that makes the test a sum over item types.
    bool refutes(Node& node, const Left& child) const {
        if (node.richest_from != refutations_.ever()) {
            node.richest = richest_at_kept(node.usable);
            node.richest_from = refutations_.ever();
        }
        return refuted_by_kept(node.richest, child.demand, child.counts[0]);
    }
    std::span<const Piece> pieces(const Node&, const Choice& choice) const { return pool_.pieces(choice.pattern); }

private:
    std::vector<std::size_t> still_usable(const Node* parent, const std::vector<std::uint64_t>& demand, std::uint64_t slack) const;
    std::vector<std::int64_t> richest_at_kept(const std::vector<std::size_t>& usable) const;
    bool refuted_by_kept(const std::vector<std::int64_t>& richest, const std::vector<std::uint64_t>& demand,
                         std::uint64_t lengths) const;
    Relaxed relax(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand, std::uint64_t lengths);
    Relaxed packable() const;
    std::vector<Choice> branches(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                                 const Relaxed& relaxed) const;

    const std::vector<ItemType>& items_;
    std::uint64_t capacity_;
    const PatternPool& pool_;
    const Deadline& deadline_;
    PatternMaster master_;
    std::vector<std::size_t> pool_of_;  // the pool index of each pattern of the master
    std::vector<char> in_master_;       // by pool index
    KeptRefutations<Prices> refutations_;
};

void PoolSource::open(const Left& left, const Node* parent, Node& node) {
    const std::uint64_t lengths = left.counts[0];
    std::vector<ItemType> rest = items_;
    for (std::size_t i = 0; i < items_.size(); ++i) rest[i].count = left.demand[i];
    node.usable = still_usable(parent, left.demand, lengths * capacity_ - total_size(rest));
    node.verdict = Verdict::refuted;
    if (combinatorial_bound(rest, capacity_) > lengths || refuted_by_kept(richest_at_kept(node.usable), left.demand, lengths)) return;
    const Relaxed relaxed = relax(node.usable, left.demand, lengths);
    node.verdict = relaxed.verdict;
    if (relaxed.verdict == Verdict::open) node.choices = branches(node.usable, left.demand, relaxed);
}

// The patterns that waste at most the slack and cut no more than is wanted, of those the parent
// could use (the whole pool at the root).
std::vector<std::size_t> PoolSource::still_usable(const Node* parent, const std::vector<std::uint64_t>& demand,
                                                  std::uint64_t slack) const {
    std::vector<std::size_t> usable;
    const auto consider = [&](std::size_t p) {
        if (capacity_ - pool_.load(p) <= slack && fits(pool_.pieces(p), demand)) usable.push_back(p);
    };
    if (parent) {
        for (const std::size_t p : parent->usable) consider(p);
    } else {
        for (std::size_t p = 0; p < pool_.size(); ++p) consider(p);
    }
    return usable;
}

// One pass over the patterns for all kept prices: the scan, not the arithmetic, is what costs.
std::vector<std::int64_t> PoolSource::richest_at_kept(const std::vector<std::size_t>& usable) const {
    const std::size_t kept = refutations_.size();
    if (kept == 0) return {};
    std::vector<std::int64_t> prices(items_.size() * kept);  // type by type, refutation by refutation
    for (std::size_t k = 0; k < kept; ++k) {
        for (std::size_t i = 0; i < items_.size(); ++i) prices[i * kept + k] = refutations_[k][i];
    }
    std::vector<std::int64_t> best(kept, 0), worth(kept);
    for (const std::size_t p : usable) {
        std::fill(worth.begin(), worth.end(), 0);
        for (const Piece& piece : pool_.pieces(p)) {
            const std::int64_t* row = prices.data() + piece.type * kept;
            for (std::size_t k = 0; k < kept; ++k) worth[k] += row[k] * static_cast<std::int64_t>(piece.copies);
        }
        for (std::size_t k = 0; k < kept; ++k) best[k] = std::max(best[k], worth[k]);
    }
    return best;
}

// `richest` is what richest_at_kept() gave for the kept prices, over these demands' usable
// patterns or more.
bool PoolSource::refuted_by_kept(const std::vector<std::int64_t>& richest, const std::vector<std::uint64_t>& demand,
                                 std::uint64_t lengths) const {
    for (std::size_t k = 0; k < richest.size(); ++k) {
        if (cutopt::refutes(refutations_[k], richest[k], demand, lengths)) return true;
    }
    return false;
}

// The patterns that hold the longest piece left, the ones the relaxation uses most first.
std::vector<Choice> PoolSource::branches(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                                         const Relaxed& relaxed) const {
    const std::size_t longest = longest_wanted(items_, demand);
    std::vector<std::pair<double, std::size_t>> ranked;
    for (const std::size_t p : usable) {
        if (std::ranges::any_of(pool_.pieces(p), [&](const Piece& piece) { return piece.type == longest; })) {
            ranked.emplace_back(0.0, p);
        }
    }
    auto uses = relaxed.uses;
    std::ranges::sort(uses);
    for (auto& [value, p] : ranked) {
        const auto use = std::ranges::lower_bound(uses, p, {}, &std::pair<std::size_t, double>::first);
        if (use != uses.end() && use->first == p) value = -use->second;
    }
    std::ranges::stable_sort(ranked, {}, &std::pair<double, std::size_t>::first);
    std::vector<Choice> choices;
    for (const auto& entry : ranked) choices.push_back({0, entry.second});
    return choices;
}

// Column generation over the pool: the usable patterns that lower the master most go in, a round
// at a time, until none does or the prices refute the node, which are kept for nodes nearby (none
// when the lengths cannot hold the pieces at all). The master holds out what the node
// cannot use by the same rule as still_usable(). Without an optimal master the search just goes
// on unguided, which is always sound.
Relaxed PoolSource::relax(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                          std::uint64_t lengths) {
    if (!master_.set(demand, {lengths})) return {Verdict::refuted, {}};
    const auto price = [&](bool optimal) {
        Prices prices = master_.prices();
        if (cutopt::refutes(prices, richest(prices, pool_, usable), demand, lengths)) {
            refutations_.keep(std::move(prices));
            return Round::refuted;
        }
        // A pattern lowers the master when its worth exceeds minus the dual of the length count.
        const double length_dual = master_.duals()[items_.size()];
        std::vector<std::pair<double, std::size_t>> better;
        for (const std::size_t p : usable) {
            const double gain = static_cast<double>(worth(pool_.pieces(p), prices)) / static_cast<double>(price_unit) + length_dual;
            if (in_master_[p] == 0 && gain > 1e-9) better.emplace_back(-gain, p);
        }
        if (better.empty() || !optimal) return Round::settled;
        const std::size_t taken = std::min(better.size(), columns_per_round);
        std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
        for (std::size_t k = 0; k < taken; ++k) {
            const std::size_t p = better[k].second;
            in_master_[p] = 1;
            if (master_.add(0, pool_.pieces(p))) pool_of_.push_back(p);
        }
        return Round::added;
    };
    const Verdict verdict = generate_columns([&](const Deadline& until) { return master_.solve(until); }, price, deadline_);
    if (verdict == Verdict::open) return packable();
    return {verdict, {}};
}

Relaxed PoolSource::packable() const {
    Relaxed relaxed{Verdict::open, {}};
    for (const auto& [column, value] : master_.uses()) relaxed.uses.emplace_back(pool_of_[column], value);
    return relaxed;
}

}  // namespace

Outcome fill_lengths(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                      const PatternPool& pool, const Deadline& deadline) {
    if (total_size(items) > lengths * capacity) return Outcome::none();
    PoolSource source(items, capacity, pool, deadline);
    FillLongest search(source, deadline, most_remembered);
    Left left{demands(items), {lengths}};
    return search.decide(left);
}

}  // namespace cutopt
