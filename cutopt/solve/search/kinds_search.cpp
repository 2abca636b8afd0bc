#include "kinds_search.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <set>
#include <utility>

namespace cutopt {

namespace {

// Patterns tried at one node at most, and states remembered as failed: past these the search
// gives up rather than run away.
constexpr std::size_t most_branches = 20'000;
constexpr std::size_t most_remembered = 200'000;

// The last refutations kept to try on other nodes first.
constexpr std::size_t kept_refutations = 8;

class Search {
public:
    Search(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities, CountsLp& lp,
           const Deadline& deadline, double most_work)
        : items_(items), capacities_(capacities), lp_(lp), deadline_(deadline), most_work_(most_work), order_(items.size()) {
        std::iota(order_.begin(), order_.end(), 0);
        std::ranges::sort(order_, std::greater<>(), [&](std::size_t i) { return items[i].size; });
    }

    enum class Result { found, none, stopped };

    Result fill(std::vector<std::uint64_t>& demand, std::vector<std::uint64_t>& counts) {
        const auto longest = std::ranges::find_if(order_, [&](std::size_t i) { return demand[i] > 0; });
        if (longest == order_.end()) return Result::found;
        if (deadline_.passed()) return Result::stopped;
        if (failed_.count({demand, counts}) > 0) return Result::none;
        // Prices that refuted a node nearby often refute this one too, for the cost of a sum.
        const std::uint64_t left = slack(demand, counts);
        if (std::ranges::any_of(kept_, [&](const auto& r) { return refutes(r, counts, demand, left); })) {
            remember(demand, counts);
            return Result::none;
        }
        work_ += lp_.check_work();
        if (work_ > most_work_) return Result::stopped;
        const CountsLp::Verdict verdict = lp_.check(counts, demand, deadline_);
        if (verdict == CountsLp::Verdict::stopped) return Result::stopped;
        if (verdict == CountsLp::Verdict::refuted && lp_.last_refutation()) keep(*lp_.last_refutation());
        Result result = Result::none;
        if (verdict == CountsLp::Verdict::possible) result = branch(demand, counts, *longest);
        if (result == Result::none) remember(demand, counts);
        return result;
    }

    std::vector<Cut> plan() const { return chosen_; }

private:
    void remember(const std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts) {
        if (failed_.size() < most_remembered) failed_.emplace(demand, counts);
    }

    void keep(const Refutation& refutation) {
        kept_.push_front(refutation);
        if (kept_.size() > kept_refutations) kept_.pop_back();
    }

    std::uint64_t slack(const std::vector<std::uint64_t>& demand, const std::vector<std::uint64_t>& counts) const {
        std::uint64_t room = 0, total = 0;
        for (std::size_t k = 0; k < counts.size(); ++k) room += counts[k] * capacities_[k];
        for (std::size_t i = 0; i < demand.size(); ++i) total += demand[i] * items_[i].size;
        return room - total;
    }

    Result branch(std::vector<std::uint64_t>& demand, std::vector<std::uint64_t>& counts, std::size_t longest) {
        const std::uint64_t waste = slack(demand, counts);
        for (std::size_t k = 0; k < counts.size(); ++k) {
            if (counts[k] == 0 || capacities_[k] < items_[longest].size) continue;
            // Kinds alike in capacity are one branch: the first of them with lengths left.
            bool earlier = false;
            for (std::size_t j = 0; j < k; ++j) earlier = earlier || (counts[j] > 0 && capacities_[j] == capacities_[k]);
            if (earlier) continue;
            std::vector<std::vector<Piece>> patterns;
            Pattern pattern(items_.size(), 0);
            if (!list(0, capacities_[k], capacities_[k], waste, longest, demand, pattern, patterns)) return Result::stopped;
            for (const auto& pieces : patterns) {
                for (const Piece& piece : pieces) demand[piece.type] -= piece.copies;
                --counts[k];
                const Result result = fill(demand, counts);
                ++counts[k];
                for (const Piece& piece : pieces) demand[piece.type] += piece.copies;
                if (result == Result::found) chosen_.push_back({k, pieces, 1});
                if (result != Result::none) return result;
            }
        }
        return Result::none;
    }

    // Patterns with the longest piece, wasting at most `waste`, that no piece left could join.
    bool list(std::size_t at, std::uint64_t room, std::uint64_t capacity, std::uint64_t waste, std::size_t longest,
              const std::vector<std::uint64_t>& demand, Pattern& pattern, std::vector<std::vector<Piece>>& out) {
        if (++visits_ % 4096 == 0 && deadline_.passed()) return false;
        if (at == order_.size()) {
            if (room > waste || pattern[longest] == 0) return true;
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (pattern[i] < demand[i] && items_[i].size <= room) return true;  // a piece could still join
            }
            if (out.size() >= most_branches) return false;
            out.push_back(sparse(pattern));
            return true;
        }
        // The pieces from here on cannot fill the room closely enough: no pattern below.
        std::uint64_t fill = 0;
        for (std::size_t j = at; j < order_.size() && fill < room; ++j) {
            fill += std::min(demand[order_[j]], room / items_[order_[j]].size) * items_[order_[j]].size;
        }
        if (room > fill && room - fill > waste) return true;
        const std::size_t i = order_[at];
        if (demand[i] == 0) return list(at + 1, room, capacity, waste, longest, demand, pattern, out);
        const std::uint64_t most = std::min(demand[i], room / items_[i].size);
        const std::uint64_t least = i == longest ? 1 : 0;
        for (std::uint64_t n = most + 1; n-- > least;) {
            pattern[i] = n;
            const bool going = list(at + 1, room - n * items_[i].size, capacity, waste, longest, demand, pattern, out);
            pattern[i] = 0;
            if (!going) return false;
        }
        return true;
    }

    const std::vector<ItemType>& items_;
    const std::vector<std::uint64_t>& capacities_;
    CountsLp& lp_;
    const Deadline& deadline_;
    double most_work_;
    double work_ = 0.0;  // of the relaxations solved
    std::vector<std::size_t> order_;  // longest first
    std::set<std::pair<std::vector<std::uint64_t>, std::vector<std::uint64_t>>> failed_;
    std::vector<Cut> chosen_;
    std::deque<Refutation> kept_;
    std::uint64_t visits_ = 0;
};

}  // namespace

KindsSearch fill_kinds(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities,
                       const std::vector<std::uint64_t>& counts, CountsLp& lp, const Deadline& deadline,
                       double most_work) {
    std::vector<std::uint64_t> demand = demands(items), left = counts;
    Search search(items, capacities, lp, deadline, most_work);
    switch (search.fill(demand, left)) {
        case Search::Result::found: return {merged(search.plan()), true};
        case Search::Result::none: return {{}, true};
        case Search::Result::stopped: break;
    }
    return {};
}

}  // namespace cutopt
