#include "kinds_search.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "../pricing/tight_patterns.h"
#include "fill_longest.h"

namespace cutopt {

namespace {

// Patterns listed for one kind at a node at most, and states remembered as failed: past these the
// search gives up rather than run away.
constexpr std::size_t most_branches = 20'000;
constexpr std::size_t most_remembered = 200'000;

// Patterns listed at each node, one kind at a time, for the one search (fill_longest.h): those
// that hold the longest piece left, waste no more than the counts allow in all, and leave no room a
// piece left could still take. The relaxation within the counts refutes what it can first.
class ListingSource {
public:
    struct Node : SearchNode {
        std::vector<PatternPool> pools;  // of the choices, by kind
        std::size_t next_kind = 0;       // the first kind not listed yet
        std::uint64_t waste = 0;         // the most its patterns may waste
    };

    ListingSource(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities, CountsLp& lp,
                  const Deadline& deadline, double most_work)
        : items_(items), capacities_(capacities), lp_(lp), deadline_(deadline), most_work_(most_work), order_(items.size()) {
        std::iota(order_.begin(), order_.end(), 0);
        std::ranges::sort(order_, std::greater<>(), [&](std::size_t i) { return items[i].size; });
    }

    void open(const Left& left, const Node*, Node& node) {
        node.verdict = Verdict::refuted;
        // Prices that refuted a node nearby often refute this one too, for the cost of a sum.
        const std::uint64_t waste = slack(left);
        if (std::ranges::any_of(kept_, [&](const auto& r) { return cutopt::refutes(r, left.counts, left.demand, waste); })) return;
        node.verdict = Verdict::stopped;
        work_ += lp_.check_work();
        if (work_ > most_work_) return;
        const Verdict verdict = lp_.check(left.counts, left.demand, deadline_);
        if (verdict == Verdict::stopped) return;
        node.verdict = Verdict::refuted;
        if (verdict == Verdict::refuted) {
            if (lp_.last_refutation()) kept_.keep(*lp_.last_refutation());
            return;
        }
        node.verdict = Verdict::open;
        node.waste = waste;
        node.pools.resize(left.counts.size());
    }
    // The patterns of the next kind with lengths left, kinds alike in capacity listed once (for the
    // first of them).
    bool more(Node& node, const Left& left) const {
        const std::size_t longest = *std::ranges::find_if(order_, [&](std::size_t i) { return left.demand[i] > 0; });
        for (; node.next_kind < left.counts.size(); ++node.next_kind) {
            const std::size_t k = node.next_kind;
            if (left.counts[k] == 0 || capacities_[k] < items_[longest].size) continue;
            bool earlier = false;
            for (std::size_t j = 0; j < k; ++j) earlier = earlier || (left.counts[j] > 0 && capacities_[j] == capacities_[k]);
            if (earlier) continue;
            std::vector<ItemType> rest = items_;
            for (std::size_t i = 0; i < rest.size(); ++i) rest[i].count = left.demand[i];
            auto pool = patterns_within_waste(rest, capacities_[k], node.waste, most_branches, &deadline_,
                                              {.holding = longest, .full = true});
            if (!pool) {
                node.every_choice = false;
                return false;
            }
            if (pool->size() == 0) continue;
            for (std::size_t p = 0; p < pool->size(); ++p) node.choices.push_back({k, p});
            node.pools[k] = std::move(*pool);
            ++node.next_kind;
            return true;
        }
        return false;
    }
    bool refutes(Node&, const Left&) const { return false; }
    std::span<const Piece> pieces(const Node& node, const Choice& choice) const {
        return node.pools[choice.kind].pieces(choice.pattern);
    }

private:
    std::uint64_t slack(const Left& left) const {
        std::uint64_t room = 0, total = 0;
        for (std::size_t k = 0; k < left.counts.size(); ++k) room += left.counts[k] * capacities_[k];
        for (std::size_t i = 0; i < left.demand.size(); ++i) total += left.demand[i] * items_[i].size;
        return room - total;
    }

    const std::vector<ItemType>& items_;
    const std::vector<std::uint64_t>& capacities_;
    CountsLp& lp_;
    const Deadline& deadline_;
    double most_work_;
    double work_ = 0.0;  // of the relaxations solved
    std::vector<std::size_t> order_;  // longest first
    KeptRefutations<Refutation> kept_;
};

}  // namespace

Outcome fill_kinds(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities,
                    const std::vector<std::uint64_t>& counts, CountsLp& lp, const Deadline& deadline, double most_work) {
    ListingSource source(items, capacities, lp, deadline, most_work);
    FillLongest search(source, deadline, most_remembered);
    Left left{demands(items), counts};
    return search.decide(left);
}

}  // namespace cutopt
