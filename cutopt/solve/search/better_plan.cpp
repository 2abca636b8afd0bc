#include "better_plan.h"

#include <algorithm>
#include <optional>

namespace cutopt {

namespace {

__extension__ using Wide = unsigned __int128;

// A stage's value kept within a limit: at most it when minimised, at least it when maximised.
struct Limit {
    const Stage* stage = nullptr;
    Wide bound = 0;
    Wide value = 0;  // of the patterns taken so far
};

class Search {
public:
    Search(const StagedProblem& problem, const std::vector<PatternColumn>& patterns, std::uint64_t most_work)
        : problem_(problem), patterns_(patterns), most_work_(most_work), cut_(problem.items.size(), 0),
          used_(problem.kinds.size(), 0) {}

    void keep(const Stage& stage, Wide bound) { limits_.push_back({&stage, bound, 0}); }

    BetterPlan run(std::vector<Cut>* plan) {
        if (found(0)) {
            if (plan) {
                plan->clear();
                for (const std::size_t p : taken_) plan->push_back({patterns_[p].kind, patterns_[p].pieces, 1});
            }
            return BetterPlan::exists;
        }
        return stopped_ ? BetterPlan::undecided : BetterPlan::none;
    }

private:
    // Patterns from `first` on, so that each multiset is tried once.
    bool found(std::size_t first) {
        if (met()) return true;
        if (hopeless()) return false;
        for (std::size_t p = first; p < patterns_.size() && !stopped_; ++p) {
            if (++work_ > most_work_) stopped_ = true;
            if (stopped_ || !fits(patterns_[p])) continue;
            take(patterns_[p], true);
            taken_.push_back(p);
            const bool yes = found(p);
            if (yes) return true;  // what is taken is the plan
            taken_.pop_back();
            take(patterns_[p], false);
        }
        return false;
    }

    bool fits(const PatternColumn& pattern) const {
        const auto& available = problem_.kinds[pattern.kind].available;
        if (available && used_[pattern.kind] >= *available) return false;
        return std::ranges::all_of(pattern.pieces, [&](const Piece& piece) {
            return cut_[piece.type] + piece.copies <= problem_.items[piece.type].count;
        });
    }

    static Wide cost_of(const Stage& stage, const PatternColumn& pattern) { return pattern_value(stage, pattern.kind, pattern.pieces); }

    void take(const PatternColumn& pattern, bool in) {
        for (const Piece& piece : pattern.pieces) cut_[piece.type] = in ? cut_[piece.type] + piece.copies : cut_[piece.type] - piece.copies;
        used_[pattern.kind] = in ? used_[pattern.kind] + 1 : used_[pattern.kind] - 1;
        for (Limit& limit : limits_) {
            const Wide cost = cost_of(*limit.stage, pattern);
            limit.value = in ? limit.value + cost : limit.value - cost;
        }
    }

    bool met() const {
        for (std::size_t i = 0; i < cut_.size(); ++i) {
            if (problem_.forced[i] && cut_[i] < problem_.items[i].count) return false;
        }
        return std::ranges::all_of(limits_, [](const Limit& l) { return l.stage->maximise ? l.value >= l.bound : l.value <= l.bound; });
    }

    // Costs are never negative: a minimised value past its limit only grows, and a maximised one
    // gains at most what the pieces left are worth, where its stock lengths and their drops cost
    // it nothing.
    bool hopeless() const {
        return std::ranges::any_of(limits_, [&](const Limit& l) {
            if (!l.stage->maximise) return l.value > l.bound;
            if (l.stage->offcuts || std::ranges::any_of(l.stage->kind_cost, [](std::uint64_t c) { return c > 0; })) return false;
            Wide most = l.value;
            for (std::size_t i = 0; i < cut_.size(); ++i) most += Wide{l.stage->item_cost[i]} * (problem_.items[i].count - cut_[i]);
            return most < l.bound;
        });
    }

    const StagedProblem& problem_;
    const std::vector<PatternColumn>& patterns_;
    std::uint64_t most_work_;
    std::vector<std::uint64_t> cut_, used_;
    std::vector<Limit> limits_;
    std::vector<std::size_t> taken_;  // the patterns of the multiset tried, in order
    std::uint64_t work_ = 0;  // patterns tried
    bool stopped_ = false;
};

}  // namespace

BetterPlan better_plan_over(const StagedProblem& problem, const std::vector<PatternColumn>& patterns, std::size_t stage,
                            const std::vector<Held>& held, std::uint64_t value, std::uint64_t most_work, std::vector<Cut>* plan) {
    Search search(problem, patterns, most_work);
    for (const auto& [s, at] : held) search.keep(problem.stages[s], at);
    const Stage& target = problem.stages[stage];
    if (!target.maximise && value == 0) return BetterPlan::none;
    search.keep(target, target.maximise ? Wide{value} + 1 : Wide{value} - 1);
    return search.run(plan);
}

}  // namespace cutopt
