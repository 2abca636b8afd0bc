#include "completion_search.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <utility>

#include "../bounds/martello_toth.h"
#include "../bounds/refutation.h"
#include "../model/pattern_master.h"

namespace cutopt {

namespace {

// Refuting prices from nearby branches often refute their siblings too, for the cost of a sum.
constexpr std::size_t kept_refutations = 8;

// States known to have no plan are remembered up to this many.
constexpr std::size_t most_remembered = 100'000;

// Columns added per round of pricing: enough to save rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 20;

// What the relaxation over the usable patterns says of a node: refuted by whole-number prices
// (none when the lengths cannot hold the pieces at all), or a fractional plan to rank branches.
struct Relaxed {
    enum class Kind { refuted, packable, stopped } kind = Kind::stopped;
    Prices refutation;
    std::vector<std::pair<std::size_t, double>> uses;  // when packable: pool index, value
};

std::int64_t richest(const Prices& prices, const PatternPool& pool, const std::vector<std::size_t>& usable) {
    std::int64_t best = 0;
    for (const std::size_t p : usable) best = std::max(best, worth(pool.pieces(p), prices));
    return best;
}

class Search {
public:
    Search(const std::vector<ItemType>& items, std::uint64_t capacity, const PatternPool& pool,
           const Deadline& deadline)
        : items_(items), capacity_(capacity), pool_(pool), deadline_(deadline), master_(items, {capacity}),
          in_master_(pool.size(), 0) {}

    enum class Result { found, none, stopped };

    // Fills `lengths` stock lengths that may waste `slack` in all with exactly `demand`.
    Result fill(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                const std::vector<std::size_t>& usable_before);

    std::vector<Pattern> plan() const;

private:
    std::vector<std::size_t> still_usable(const std::vector<std::size_t>& before, const std::vector<std::uint64_t>& demand,
                                          std::uint64_t slack) const;
    std::vector<std::int64_t> richest_at_kept(const std::vector<std::size_t>& usable) const;
    bool refuted_by_kept(const std::vector<std::int64_t>& richest, const std::vector<std::uint64_t>& demand,
                         std::uint64_t lengths) const;
    Relaxed relax(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand, std::uint64_t lengths);
    Relaxed packable() const;
    std::vector<std::size_t> branches(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                                      const Relaxed& relaxed) const;
    Result try_branches(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                        const std::vector<std::size_t>& usable, const std::vector<std::size_t>& choices);
    void keep(Prices prices);
    void remember_failure(const std::vector<std::uint64_t>& demand, std::uint64_t lengths);

    const std::vector<ItemType>& items_;
    std::uint64_t capacity_;
    const PatternPool& pool_;
    const Deadline& deadline_;
    PatternMaster master_;
    std::vector<std::size_t> pool_of_;  // the pool index of each pattern of the master
    std::vector<char> in_master_;       // by pool index
    std::deque<Prices> refutations_;
    std::size_t refutation_count_ = 0;  // ever kept: tells when values worked out from them are stale
    std::set<std::pair<std::vector<std::uint64_t>, std::uint64_t>> failed_;
    std::vector<std::size_t> chosen_;  // the patterns of the plan found, gathered as the search unwinds
};

bool fits(std::span<const Piece> pieces, const std::vector<std::uint64_t>& demand) {
    return std::all_of(pieces.begin(), pieces.end(), [&](const Piece& piece) { return piece.copies <= demand[piece.type]; });
}

void cut(std::span<const Piece> pieces, std::vector<std::uint64_t>& demand) {
    for (const Piece& piece : pieces) demand[piece.type] -= piece.copies;
}

void restore(std::span<const Piece> pieces, std::vector<std::uint64_t>& demand) {
    for (const Piece& piece : pieces) demand[piece.type] += piece.copies;
}

std::vector<std::size_t> Search::still_usable(const std::vector<std::size_t>& before,
                                              const std::vector<std::uint64_t>& demand, std::uint64_t slack) const {
    std::vector<std::size_t> usable;
    for (const std::size_t p : before) {
        if (capacity_ - pool_.load(p) <= slack && fits(pool_.pieces(p), demand)) usable.push_back(p);
    }
    return usable;
}

// One pass over the patterns for all kept prices: the scan, not the arithmetic, is what costs.
std::vector<std::int64_t> Search::richest_at_kept(const std::vector<std::size_t>& usable) const {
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
bool Search::refuted_by_kept(const std::vector<std::int64_t>& richest, const std::vector<std::uint64_t>& demand,
                             std::uint64_t lengths) const {
    for (std::size_t k = 0; k < richest.size(); ++k) {
        if (refutes(refutations_[k], richest[k], demand, lengths)) return true;
    }
    return false;
}

// The patterns that hold the longest piece left, the ones the relaxation uses most first: that
// piece must go somewhere, so these branches cover every plan.
std::vector<std::size_t> Search::branches(const std::vector<std::size_t>& usable,
                                          const std::vector<std::uint64_t>& demand, const Relaxed& relaxed) const {
    const std::size_t longest = longest_wanted(items_, demand);
    std::vector<std::pair<double, std::size_t>> ranked;
    for (const std::size_t p : usable) {
        const auto pieces = pool_.pieces(p);
        if (std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) { return piece.type == longest; })) {
            ranked.emplace_back(0.0, p);
        }
    }
    auto uses = relaxed.uses;
    std::sort(uses.begin(), uses.end());
    for (auto& [value, p] : ranked) {
        const auto use = std::ranges::lower_bound(uses, p, {}, &std::pair<std::size_t, double>::first);
        if (use != uses.end() && use->first == p) value = -use->second;
    }
    std::stable_sort(ranked.begin(), ranked.end());
    std::vector<std::size_t> choices;
    for (const auto& entry : ranked) choices.push_back(entry.second);
    return choices;
}

// Column generation over the pool: the usable patterns that lower the master most go in, a round
// at a time, until none does or the prices refute the node. The master holds out what the node
// cannot use by the same rule as still_usable(). Without an optimal master the search just goes
// on unguided, which is always sound.
Relaxed Search::relax(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                      std::uint64_t lengths) {
    if (!master_.set(demand, {lengths})) return {Relaxed::Kind::refuted, {}, {}};
    while (!deadline_.passed()) {
        const bool optimal = master_.solve(deadline_);
        Prices prices = master_.prices();
        if (refutes(prices, richest(prices, pool_, usable), demand, lengths)) return {Relaxed::Kind::refuted, std::move(prices), {}};
        // A pattern lowers the master when its worth exceeds minus the dual of the length count.
        const double length_dual = master_.duals()[items_.size()];
        std::vector<std::pair<double, std::size_t>> better;
        for (const std::size_t p : usable) {
            const double gain = static_cast<double>(worth(pool_.pieces(p), prices)) / static_cast<double>(price_unit) + length_dual;
            if (in_master_[p] == 0 && gain > 1e-9) better.emplace_back(-gain, p);
        }
        if (better.empty() || !optimal) return packable();
        const std::size_t taken = std::min(better.size(), columns_per_round);
        std::partial_sort(better.begin(), better.begin() + static_cast<std::ptrdiff_t>(taken), better.end());
        for (std::size_t k = 0; k < taken; ++k) {
            const std::size_t p = better[k].second;
            in_master_[p] = 1;
            if (master_.add(0, pool_.pieces(p))) pool_of_.push_back(p);
        }
    }
    return {};
}

Relaxed Search::packable() const {
    Relaxed relaxed{Relaxed::Kind::packable, {}, {}};
    for (const auto& [column, value] : master_.uses()) relaxed.uses.emplace_back(pool_of_[column], value);
    return relaxed;
}

void Search::keep(Prices prices) {
    refutations_.push_front(std::move(prices));
    ++refutation_count_;
    if (refutations_.size() > kept_refutations) refutations_.pop_back();
}

void Search::remember_failure(const std::vector<std::uint64_t>& demand, std::uint64_t lengths) {
    if (failed_.size() < most_remembered) failed_.emplace(demand, lengths);
}

Search::Result Search::fill(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                            const std::vector<std::size_t>& usable_before) {
    if (std::all_of(demand.begin(), demand.end(), [](std::uint64_t d) { return d == 0; })) return Result::found;
    if (deadline_.passed()) return Result::stopped;
    if (lengths == 0 || failed_.count({demand, lengths}) > 0) return Result::none;
    std::vector<ItemType> left = items_;
    for (std::size_t i = 0; i < items_.size(); ++i) left[i].count = demand[i];
    const std::vector<std::size_t> usable = still_usable(usable_before, demand, slack);
    if (combinatorial_bound(left, capacity_) > lengths || refuted_by_kept(richest_at_kept(usable), demand, lengths)) {
        remember_failure(demand, lengths);
        return Result::none;
    }
    Relaxed relaxed = relax(usable, demand, lengths);
    if (relaxed.kind == Relaxed::Kind::stopped) return Result::stopped;
    if (relaxed.kind == Relaxed::Kind::refuted) {
        if (!relaxed.refutation.empty()) keep(std::move(relaxed.refutation));
        remember_failure(demand, lengths);
        return Result::none;
    }
    const Result result = try_branches(demand, lengths, slack, usable, branches(usable, demand, relaxed));
    if (result == Result::none) remember_failure(demand, lengths);
    return result;
}

// Before a branch is entered, the kept prices are tried on it with their richest pattern taken
// over this node's usable patterns, a superset of the branch's: worked out once per node, and
// again only when a branch kept new prices, that makes the test a sum over item types.
Search::Result Search::try_branches(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                                    const std::vector<std::size_t>& usable, const std::vector<std::size_t>& choices) {
    std::vector<std::int64_t> richest;
    std::optional<std::size_t> richest_from;  // refutation_count_ when `richest` was worked out
    for (const std::size_t p : choices) {
        if (richest_from != refutation_count_) {
            richest = richest_at_kept(usable);
            richest_from = refutation_count_;
        }
        cut(pool_.pieces(p), demand);
        const Result result = refuted_by_kept(richest, demand, lengths - 1) ? Result::none : fill(demand, lengths - 1, slack - (capacity_ - pool_.load(p)), usable);
        restore(pool_.pieces(p), demand);
        if (result == Result::found) chosen_.push_back(p);
        if (result != Result::none) return result;
    }
    return Result::none;
}

std::vector<Pattern> Search::plan() const {
    std::vector<Pattern> bins;
    for (const std::size_t p : chosen_) bins.push_back(pool_.dense(p, items_.size()));
    return bins;
}

}  // namespace

Completion fill_lengths(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                        const PatternPool& pool, const Deadline& deadline) {
    const std::uint64_t total = total_size(items);
    if (total > lengths * capacity) return {{}, true};
    std::vector<std::uint64_t> demand = demands(items);
    std::vector<std::size_t> everything(pool.size());
    for (std::size_t p = 0; p < pool.size(); ++p) everything[p] = p;

    Search search(items, capacity, pool, deadline);
    switch (search.fill(demand, lengths, lengths * capacity - total, everything)) {
        case Search::Result::found: return {search.plan(), true};
        case Search::Result::none: return {{}, true};
        case Search::Result::stopped: break;
    }
    return {{}, false};
}

}  // namespace cutopt
