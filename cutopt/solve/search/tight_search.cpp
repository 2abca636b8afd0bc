#include "tight_search.h"

#include <algorithm>
#include <set>
#include <utility>

#include "../model/pattern_master.h"

namespace cutopt {

namespace {

// States known to lead nowhere are remembered, up to this many demands in all.
constexpr std::size_t most_remembered_demands = 2'000'000;

// Patterns added per round of pricing, from the loads of the slack's window: enough to save
// rounds, few enough to keep the master small.
constexpr std::size_t columns_per_round = 10;

// What the relaxation over every pattern within the slack says of cutting these demands from so
// many lengths: refuted by whole-number prices, or a fractional plan to guide the dives.
struct Relaxed {
    enum class Kind { refuted, packable, stopped } kind = Kind::stopped;
    std::vector<std::pair<std::size_t, double>> uses;  // when packable: pattern, value
};

// Column generation to the end, or until the prices refute; without an optimal master the dives
// just go on unguided, which is always sound.
Relaxed relax(PatternMaster& master, const std::vector<std::uint64_t>& demand, std::uint64_t lengths,
              const Deadline& deadline) {
    if (!master.set(demand, {lengths})) return {Relaxed::Kind::refuted, {}};
    while (!deadline.passed()) {
        const bool optimal = master.solve(deadline);
        // Every piece cut: no pattern can do better, and nothing refutes it.
        if (optimal && master.uncut() <= 1e-9) return {Relaxed::Kind::packable, master.uses()};
        if (master.refuted()) return {Relaxed::Kind::refuted, {}};
        if (!optimal || !master.add(master.price(columns_per_round, columns_per_round))) {
            return {Relaxed::Kind::packable, master.uses()};
        }
    }
    return {};
}

class Dives {
public:
    Dives(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline)
        : items_(items), deadline_(deadline), master_(items, {capacity}) {}

    enum class Result { found, none, stopped };

    // With at most `allowed` steps off the relaxation's first choice on the way down.
    Result fill(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::size_t allowed);

    PatternMaster& master() { return master_; }
    // How many times a choice was left out for want of steps, over all passes.
    std::size_t holds() const { return holds_; }
    std::vector<Pattern> plan() const;

private:
    std::vector<std::pair<double, std::size_t>> choices(const Relaxed& relaxed, const std::vector<std::uint64_t>& demand) const;

    const std::vector<ItemType>& items_;
    const Deadline& deadline_;
    PatternMaster master_;
    std::set<std::pair<std::vector<std::uint64_t>, std::uint64_t>> failed_;
    std::size_t holds_ = 0;
    std::vector<std::size_t> chosen_;  // the patterns of the plan found, gathered as it unwinds
};

// The patterns the relaxation uses that hold the longest piece left, most used first: that piece
// must go somewhere, and the relaxation's guess is where.
std::vector<std::pair<double, std::size_t>> Dives::choices(const Relaxed& relaxed, const std::vector<std::uint64_t>& demand) const {
    const std::size_t longest = longest_wanted(items_, demand);
    std::vector<std::pair<double, std::size_t>> ranked;
    for (const auto& [p, value] : relaxed.uses) {
        const auto& pieces = master_.column(p).pieces;
        if (std::ranges::any_of(pieces, [&](const Piece& piece) { return piece.type == longest; })) ranked.emplace_back(-value, p);
    }
    std::ranges::sort(ranked);
    return ranked;
}

Dives::Result Dives::fill(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::size_t allowed) {
    if (std::ranges::all_of(demand, [](std::uint64_t d) { return d == 0; })) return Result::found;
    if (deadline_.passed()) return Result::stopped;
    if (lengths == 0 || failed_.contains({demand, lengths})) return Result::none;
    const Relaxed relaxed = relax(master_, demand, lengths, deadline_);
    if (relaxed.kind == Relaxed::Kind::stopped) return Result::stopped;
    const std::size_t holds_before = holds_;
    if (relaxed.kind == Relaxed::Kind::packable) {
        const auto ranked = choices(relaxed, demand);
        for (std::size_t k = 0; k < ranked.size(); ++k) {
            if (k > allowed) {
                ++holds_;
                return Result::none;
            }
            const std::vector<Piece> pieces = master_.column(ranked[k].second).pieces;
            for (const Piece& piece : pieces) demand[piece.type] -= piece.copies;
            const Result result = fill(demand, lengths - 1, allowed - k);
            for (const Piece& piece : pieces) demand[piece.type] += piece.copies;
            if (result == Result::found) chosen_.push_back(ranked[k].second);
            if (result != Result::none) return result;
        }
    }
    // Every choice below tried in full: the state is not tried again.
    if (holds_ == holds_before && (failed_.size() + 1) * items_.size() <= most_remembered_demands) failed_.emplace(demand, lengths);
    return Result::none;
}

std::vector<Pattern> Dives::plan() const {
    std::vector<Pattern> bins;
    for (const std::size_t p : chosen_) {
        Pattern bin(items_.size(), 0);
        for (const Piece& piece : master_.column(p).pieces) bin[piece.type] += piece.copies;
        bins.push_back(std::move(bin));
    }
    return bins;
}

}  // namespace

Completion dive_tightly(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                        const std::vector<std::vector<Piece>>& start, const Deadline& deadline) {
    const std::uint64_t total = total_size(items);
    if (total > lengths * capacity) return {{}, true};
    Dives dives(items, capacity, deadline);
    for (const auto& pattern : start) dives.master().add(0, pattern);
    std::vector<std::uint64_t> demand = demands(items);
    // Refuted for the whole job, the relaxation is a proof that no plan exists.
    switch (relax(dives.master(), demand, lengths, deadline).kind) {
        case Relaxed::Kind::refuted: return {{}, true};
        case Relaxed::Kind::stopped: return {{}, false};
        case Relaxed::Kind::packable: break;
    }
    for (std::size_t allowed = 0;; ++allowed) {
        const std::size_t holds = dives.holds();
        switch (dives.fill(demand, lengths, allowed)) {
            case Dives::Result::found: return {dives.plan(), true};
            case Dives::Result::stopped: return {{}, false};
            case Dives::Result::none: break;
        }
        // Nothing left out for want of steps: more steps would change nothing.
        if (dives.holds() == holds) return {{}, false};
    }
}

}  // namespace cutopt
