#include "better_plan.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

namespace cutopt {

namespace {

__extension__ using Wide = unsigned __int128;

// States known to lead to no better plan are remembered up to this many.
constexpr std::size_t most_remembered = 200'000;

// A stage's value kept within a limit: at most it when minimised, at least it when maximised.
struct Limit {
    const Stage* stage = nullptr;
    Wide bound = 0;
    Wide value = 0;  // of the patterns taken so far
};

// Whether a held stage places every piece of value to it: then every such piece must be cut.
bool places_everything(const StagedProblem& problem, const Stage& stage, std::uint64_t held) {
    if (!stage.maximise || stage.offcuts || std::ranges::any_of(stage.kind_cost, [](std::uint64_t c) { return c > 0; })) return false;
    Wide everything = 0;
    for (std::size_t i = 0; i < problem.items.size(); ++i) everything += Wide{stage.item_cost[i]} * problem.items[i].count;
    return held >= everything;
}

// Every piece that must be cut is cut by a pattern that holds it: while one is left, a node
// tries the patterns that hold the longest of them, in turn; once none is, patterns from an index
// on, so that each multiset of the rest is tried once. A state (pieces cut, lengths used, the
// limits' values) that led nowhere is not searched again.
class Search {
public:
    Search(const StagedProblem& problem, const std::vector<PatternColumn>& patterns, std::vector<bool> forced, std::uint64_t most_work,
           const Deadline* deadline)
        : problem_(problem), patterns_(patterns), forced_(std::move(forced)), most_work_(most_work), deadline_(deadline),
          cut_(problem.items.size(), 0), used_(problem.kinds.size(), 0), holding_(problem.items.size()),
          by_length_(problem.items.size()) {
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            for (const Piece& piece : patterns[p].pieces) holding_[piece.type].push_back(p);
        }
        std::iota(by_length_.begin(), by_length_.end(), std::size_t{0});
        std::ranges::stable_sort(by_length_, std::greater<>(), [&](std::size_t i) { return problem.items[i].size; });
    }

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
    // Pieces cut, lengths used, the limits' values, and the first pattern the node may take.
    using State = std::tuple<std::vector<std::uint64_t>, std::vector<std::uint64_t>, std::vector<Wide>, std::size_t>;

    bool found(std::size_t first) {
        if (met()) return true;
        if (hopeless() || stopped_) return false;
        std::vector<Wide> values;
        for (const Limit& limit : limits_) values.push_back(limit.value);
        State state{cut_, used_, std::move(values), first};
        if (failed_.contains(state)) return false;
        const auto longest = std::ranges::find_if(by_length_, [&](std::size_t i) { return forced_[i] && cut_[i] < problem_.items[i].count; });
        bool yes = false;
        if (longest != by_length_.end()) {
            for (const std::size_t p : holding_[*longest]) {
                if ((yes = step(p, first)) || stopped_) break;
            }
        } else {
            for (std::size_t p = first; p < patterns_.size(); ++p) {
                if ((yes = step(p, p)) || stopped_) break;
            }
        }
        if (!yes && !stopped_ && failed_.size() < most_remembered) failed_.insert(std::move(state));
        return yes;
    }

    // Takes the pattern and searches on from there; what is taken stays when it leads to a plan.
    bool step(std::size_t p, std::size_t next) {
        if (++work_ > most_work_ || (deadline_ && work_ % 4096 == 0 && deadline_->passed(4096))) stopped_ = true;
        if (stopped_ || !fits(patterns_[p])) return false;
        take(patterns_[p], true);
        taken_.push_back(p);
        if (found(next)) return true;
        taken_.pop_back();
        take(patterns_[p], false);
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
    std::vector<bool> forced_;  // the pieces every better plan cuts
    std::uint64_t most_work_;
    const Deadline* deadline_;
    std::vector<std::uint64_t> cut_, used_;
    std::vector<std::vector<std::size_t>> holding_;  // by item, the patterns that hold it
    std::vector<std::size_t> by_length_;             // items, longest first
    std::vector<Limit> limits_;
    std::vector<std::size_t> taken_;  // the patterns of the plan tried, in order
    std::set<State> failed_;
    std::uint64_t work_ = 0;  // patterns tried
    bool stopped_ = false;
};

}  // namespace

BetterPlan better_plan_over(const StagedProblem& problem, const std::vector<PatternColumn>& patterns, std::size_t stage,
                            const std::vector<Held>& held, std::uint64_t value, std::uint64_t most_work, std::vector<Cut>* plan,
                            const Deadline* deadline) {
    std::vector<bool> forced = problem.forced;
    for (const auto& [s, at] : held) {
        if (!places_everything(problem, problem.stages[s], at)) continue;
        for (std::size_t i = 0; i < forced.size(); ++i) forced[i] = forced[i] || problem.stages[s].item_cost[i] > 0;
    }
    Search search(problem, patterns, std::move(forced), most_work, deadline);
    for (const auto& [s, at] : held) search.keep(problem.stages[s], at);
    const Stage& target = problem.stages[stage];
    if (!target.maximise && value == 0) return BetterPlan::none;
    search.keep(target, target.maximise ? Wide{value} + 1 : Wide{value} - 1);
    return search.run(plan);
}

}  // namespace cutopt
