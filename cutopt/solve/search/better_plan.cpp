#include "better_plan.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace cutopt {

namespace {

__extension__ using Wide = unsigned __int128;

// Stock lengths the search takes one after another, at most: one level of its recursion each, and
// the stack has room for so many.
constexpr std::size_t most_depth = 2'000;

// States known to lead to no better plan are remembered up to this many.
constexpr std::size_t most_remembered = 200'000;

// What a pattern tried counts as work on a deadline: a state remembered, the limits and their
// knapsacks weighed: some hundredths of a microsecond, most patterns tried not fitting at all.
constexpr std::uint64_t work_per_step = 16;

// Nodes of the knapsack over the lengths still to be had, at most, at each node of the search:
// past them its fractional bound stands.
constexpr std::uint64_t most_knapsack_nodes = 256;

// Kinds priced by one limit that the knapsack searches in whole lengths, at most: past them, a
// rack's offcuts one by one, its fractional bound at every node costs enough.
constexpr std::size_t most_kinds_searched = 8;

// What a node of that knapsack counts as work: a few divisions in 128 bits.
constexpr std::uint64_t work_per_knapsack_node = 8;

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

    void keep(const Stage& stage, Wide bound) {
        limits_.push_back({&stage, bound, 0});
        std::vector<Wide> richest(problem_.kinds.size(), 0);
        for (const PatternColumn& pattern : patterns_) richest[pattern.kind] = std::max(richest[pattern.kind], cost_of(stage, pattern));
        richest_.push_back(std::move(richest));
        std::vector<Wide> by_room;
        if (stage.offcuts && stage.offcuts->per_unit > 0) {
            for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
                by_room.push_back(Wide{stage.offcuts->per_unit} * stage.offcuts->rooms[k] + stage.offcuts->per_offcut + stage.kind_cost[k]);
            }
        }
        by_room_.push_back(std::move(by_room));
    }

    Outcome run(std::uint64_t value) {
        if (found(0)) {
            std::vector<Cut> plan;
            for (const std::size_t p : taken_) plan.push_back({patterns_[p].kind, patterns_[p].pieces, 1});
            return Outcome::found_plan(std::move(plan));
        }
        if (stopped_) return {};
        Outcome none = Outcome::none();
        none.bound = value;
        return none;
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
        if (++work_ > most_work_ || (deadline_ && work_ % 4096 == 0 && deadline_->passed(4096 * work_per_step + std::exchange(knapsack_nodes_, 0) * work_per_knapsack_node))) {
            stopped_ = true;
        }
        // A plan of more stock lengths than the search can go deep (one a level) is past it.
        if (taken_.size() >= most_depth) stopped_ = true;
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
    // it nothing, and at most what the lengths still to be had can add.
    bool hopeless() const {
        for (std::size_t l = 0; l < limits_.size(); ++l) {
            const Limit& limit = limits_[l];
            if (!limit.stage->maximise) {
                if (limit.value > limit.bound) return true;
                continue;
            }
            if (limit.value >= limit.bound) continue;
            if (!limit.stage->offcuts && std::ranges::none_of(limit.stage->kind_cost, [](std::uint64_t c) { return c > 0; })) {
                Wide most = limit.value;
                for (std::size_t i = 0; i < cut_.size(); ++i) most += Wide{limit.stage->item_cost[i]} * (problem_.items[i].count - cut_[i]);
                if (most < limit.bound) return true;
            }
            if (const auto most = most_by_lengths(l); most && *most < limit.bound) return true;
        }
        return false;
    }

    // What the maximised limit can reach at most: each length still to be had adds at most its
    // kind's richest pattern; where the stage weighs drops by length, at most its room, less the
    // pieces every better plan must still cut. Nothing where the lengths are endless.
    std::optional<Wide> most_by_lengths(std::size_t l) const {
        const Limit& limit = limits_[l];
        std::optional<Wide> most = most_over_lengths(2 * l, richest_[l]);
        if (!by_room_[l].empty()) {
            if (const auto rooms = most_over_lengths(2 * l + 1, by_room_[l])) {
                const OffcutWeight& offcuts = *limit.stage->offcuts;
                Wide owed = 0;
                for (std::size_t i = 0; i < cut_.size(); ++i) {
                    if (forced_[i]) owed += Wide{offcuts.per_unit} * offcuts.sizes[i] * (problem_.items[i].count - cut_[i]);
                }
                const Wide left = *rooms > owed ? *rooms - owed : 0;
                most = most ? std::min(*most, left) : left;
            }
        }
        return most ? std::optional(limit.value + *most) : std::nullopt;
    }

    // How the lengths still to be had are weighed at `worth` a length of each kind: each kind is
    // counted against the first minimised limit that prices its lengths, which allows only so many
    // (the others are relaxed for it), or else against what is left of it where it is counted.
    // Worked out once a worth: the kinds of each limit best worth for their cost first.
    struct Layout {
        bool endless = false;              // a kind worth anything is to be had without end
        std::vector<std::size_t> counted;  // priced by no limit
        std::vector<std::pair<std::size_t, std::vector<std::size_t>>> by_limit;
    };

    Layout layout_of(const std::vector<Wide>& worth) const {
        Layout layout;
        std::vector<std::vector<std::size_t>> by_limit(limits_.size());
        for (std::size_t k = 0; k < problem_.kinds.size(); ++k) {
            if (worth[k] == 0) continue;
            const auto pricing = std::ranges::find_if(limits_, [&](const Limit& l) { return !l.stage->maximise && l.stage->kind_cost[k] > 0; });
            if (pricing != limits_.end()) {
                by_limit[static_cast<std::size_t>(pricing - limits_.begin())].push_back(k);
            } else if (!problem_.kinds[k].available) {
                layout.endless = true;
            } else {
                layout.counted.push_back(k);
            }
        }
        for (std::size_t l = 0; l < limits_.size(); ++l) {
            if (by_limit[l].empty()) continue;
            const auto cost = [&](std::size_t k) { return Wide{limits_[l].stage->kind_cost[k]}; };
            // Worth a for cost a above worth b for cost b, without division.
            std::ranges::stable_sort(by_limit[l], [&](std::size_t a, std::size_t b) { return worth[a] * cost(b) > worth[b] * cost(a); });
            layout.by_limit.emplace_back(l, std::move(by_limit[l]));
        }
        return layout;
    }

    // The most the lengths still to be had can add, at `worth` a length of each kind: the sum over
    // the limits of their knapsacks, and all that is left of the kinds no limit prices. Nothing
    // where a kind worth anything is to be had without end.
    std::optional<Wide> most_over_lengths(std::size_t which, const std::vector<Wide>& worth) const {
        if (layouts_.size() <= which) layouts_.resize(which + 1);
        if (!layouts_[which]) layouts_[which] = layout_of(worth);
        const Layout& layout = *layouts_[which];
        if (layout.endless) return std::nullopt;
        Wide most = 0;
        for (const std::size_t k : layout.counted) most += worth[k] * (*problem_.kinds[k].available - used_[k]);
        for (const auto& [l, kinds] : layout.by_limit) {
            const Limit& limit = limits_[l];
            most += most_within(kinds, worth, *limit.stage, limit.value <= limit.bound ? limit.bound - limit.value : 0);
        }
        return most;
    }

    Wide left_of(std::size_t k) const {
        const auto& available = problem_.kinds[k].available;
        return available ? Wide{*available - used_[k]} : ~Wide{0};
    }

    // The most whole lengths of these kinds (best worth for their cost first) add within the
    // budget of the stage that prices them, by a small branch and bound over how many of each;
    // where it runs past its nodes, or there are more kinds than it can search at every node (a
    // rack), the fractional knapsack, which bounds it.
    Wide most_within(const std::vector<std::size_t>& kinds, const std::vector<Wide>& worth, const Stage& pricing, Wide budget) const {
        const auto cost = [&](std::size_t at) { return Wide{pricing.kind_cost[kinds[at]]}; };
        const auto fractional = [&](std::size_t from, Wide room) {
            Wide most = 0;
            for (std::size_t at = from; at < kinds.size(); ++at) {
                const Wide left = left_of(kinds[at]), whole = std::min(left, room / cost(at));
                most += whole * worth[kinds[at]];
                room -= whole * cost(at);
                if (whole < left) return most + (room * worth[kinds[at]] + cost(at) - 1) / cost(at);
            }
            return most;
        };
        if (kinds.size() > most_kinds_searched) return fractional(0, budget);
        Wide best = 0;
        std::uint64_t nodes = 0;
        const auto search = [&](auto& self, std::size_t at, Wide room, Wide so_far) -> void {
            best = std::max(best, so_far);
            // Every node counts, the last kind's too: a kind of endless lengths can offer billions.
            if (++nodes > most_knapsack_nodes || at == kinds.size() || so_far + fractional(at, room) <= best) return;
            const Wide most = std::min(left_of(kinds[at]), room / cost(at));
            for (Wide x = most + 1; x-- > 0 && nodes <= most_knapsack_nodes;) {
                self(self, at + 1, room - x * cost(at), so_far + x * worth[kinds[at]]);
            }
        };
        search(search, 0, budget, 0);
        knapsack_nodes_ += nodes;
        return nodes <= most_knapsack_nodes ? best : fractional(0, budget);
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
    std::vector<std::vector<Wide>> richest_;  // by limit and kind, the most a pattern adds to it
    std::vector<std::vector<Wide>> by_room_;  // by limit and kind, the most a length's room adds
    mutable std::uint64_t knapsack_nodes_ = 0;  // since the deadline last heard of them
    mutable std::vector<std::optional<Layout>> layouts_;  // by limit, of its richest patterns, then of its rooms
    std::vector<std::size_t> taken_;  // the patterns of the plan tried, in order
    std::set<State> failed_;
    std::uint64_t work_ = 0;  // patterns tried
    bool stopped_ = false;
};

}  // namespace

Outcome better_plan_over(const StagedProblem& problem, const std::vector<PatternColumn>& patterns, std::size_t stage,
                         const std::vector<Held>& held, std::uint64_t value, std::uint64_t most_work, const Deadline* deadline) {
    std::vector<bool> forced = problem.forced;
    for (const auto& [s, at] : held) {
        if (!places_everything(problem, problem.stages[s], at)) continue;
        for (std::size_t i = 0; i < forced.size(); ++i) forced[i] = forced[i] || problem.stages[s].item_cost[i] > 0;
    }
    Search search(problem, patterns, std::move(forced), most_work, deadline);
    for (const auto& [s, at] : held) search.keep(problem.stages[s], at);
    const Stage& target = problem.stages[stage];
    if (!target.maximise && value == 0) return Outcome::none();
    search.keep(target, target.maximise ? Wide{value} + 1 : Wide{value} - 1);
    return search.run(value);
}

}  // namespace cutopt
