#include "dive_tightly.h"

#include <algorithm>
#include <utility>

#include "../model/column_generation.h"
#include "../model/pattern_master.h"
#include "fill_longest.h"

namespace cutopt {

namespace {

// States known to lead nowhere are remembered, up to this many demands in all.
constexpr std::size_t most_remembered_demands = 2'000'000;

// Patterns added per round of pricing, from the loads of the slack's window: enough to save
// rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 10;

// Column generation to the end, or until the prices refute; without an optimal master the dives
// just go on unguided, which is always sound.
Relaxed relax(PatternMaster& master, const std::vector<std::uint64_t>& demand, std::uint64_t lengths,
              const Deadline& deadline) {
    if (!master.set(demand, {lengths})) return {Verdict::refuted, {}};
    const Verdict verdict = generate_columns([&](const Deadline& until) { return master.solve(until); },
                                             [&](bool optimal) {
                                                 // Every piece cut: no pattern can do better, and nothing refutes it.
                                                 if (optimal && master.uncut() <= 1e-9) return Round::settled;
                                                 if (master.refuted()) return Round::refuted;
                                                 if (!optimal) return Round::settled;
                                                 const auto priced = master.price(columns_per_round, columns_per_round, deadline);
                                                 return master.add(priced) ? Round::added : Round::settled;
                                             },
                                             deadline);
    if (verdict == Verdict::open) return {Verdict::open, master.uses()};
    return {verdict, {}};
}

// The relaxation's own patterns, for the one search (fill_longest.h): a node offers those it uses
// that hold the longest piece left, most used first (that piece must go somewhere, and the
// relaxation's guess is where).
class RelaxationSource {
public:
    using Node = SearchNode;

    RelaxationSource(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline)
        : items_(items), deadline_(deadline), master_(items, {capacity}) {}

    void open(const Left& left, const Node*, Node& node) {
        const Relaxed relaxed = relax(master_, left.demand, left.counts[0], deadline_);
        node.verdict = relaxed.verdict;
        if (relaxed.verdict != Verdict::open) return;
        const std::size_t longest = longest_wanted(items_, left.demand);
        std::vector<std::pair<double, std::size_t>> ranked;
        for (const auto& [p, value] : relaxed.uses) {
            if (std::ranges::any_of(master_.column(p).pieces, [&](const Piece& piece) { return piece.type == longest; })) {
                ranked.emplace_back(-value, p);
            }
        }
        std::ranges::sort(ranked);
        for (const auto& entry : ranked) node.choices.push_back({0, entry.second});
    }
    bool more(Node&, const Left&) const { return false; }
    bool refutes(Node&, const Left&) const { return false; }
    std::span<const Piece> pieces(const Node&, const Choice& choice) const { return master_.column(choice.pattern).pieces; }

    PatternMaster& master() { return master_; }

private:
    const std::vector<ItemType>& items_;
    const Deadline& deadline_;
    PatternMaster master_;
};

}  // namespace

Outcome dive_tightly(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                      const std::vector<std::vector<Piece>>& start, const Deadline& deadline) {
    if (total_size(items) > lengths * capacity) return Outcome::none();
    RelaxationSource source(items, capacity, deadline);
    for (const auto& pattern : start) source.master().add(0, pattern);
    Left left{demands(items), {lengths}};
    // Refuted for the whole job, the relaxation is a proof that no plan exists.
    switch (relax(source.master(), left.demand, lengths, deadline).verdict) {
        case Verdict::refuted: return Outcome::none();
        case Verdict::stopped: return {};
        case Verdict::open: break;
    }
    FillLongest search(source, deadline, most_remembered_demands / std::max<std::size_t>(items.size(), 1));
    for (std::size_t allowed = 0;; ++allowed) {
        const std::size_t holds = search.holds();
        switch (search.fill(left, allowed)) {
            case Outcome::Status::found: return Outcome::found_plan(merged(search.plan()));
            case Outcome::Status::stopped: return {};
            case Outcome::Status::infeasible: break;
        }
        // Nothing left out for want of steps: more steps would change nothing.
        if (search.holds() == holds) return {};
    }
}

}  // namespace cutopt
