#include "tight_search.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tight_lp.h"

namespace cutopt {

namespace {

// States known to lead nowhere are remembered, up to this many demands in all.
constexpr std::size_t most_remembered_demands = 2'000'000;

class Dives {
public:
    Dives(const std::vector<ItemType>& items, std::uint64_t capacity, const Deadline& deadline)
        : items_(items), capacity_(capacity), deadline_(deadline), lp_(items, capacity) {}

    enum class Result { found, none, stopped };

    // With at most `allowed` steps off the relaxation's first choice on the way down.
    Result fill(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack, std::size_t allowed);

    TightLp& lp() { return lp_; }
    // How many times a choice was left out for want of steps, over all passes.
    std::size_t holds() const { return holds_; }
    std::vector<Pattern> plan() const;

private:
    std::vector<std::pair<double, std::size_t>> choices(const TightLp::Outcome& relaxed,
                                                        const std::vector<std::uint64_t>& demand) const;

    const std::vector<ItemType>& items_;
    std::uint64_t capacity_;
    const Deadline& deadline_;
    TightLp lp_;
    std::set<std::pair<std::vector<std::uint64_t>, std::uint64_t>> failed_;
    std::size_t holds_ = 0;
    std::vector<std::size_t> chosen_;  // the patterns of the plan found, gathered as it unwinds
};

// The patterns the relaxation uses that hold the longest piece left, most used first: that piece
// must go somewhere, and the relaxation's guess is where.
std::vector<std::pair<double, std::size_t>> Dives::choices(const TightLp::Outcome& relaxed,
                                                          const std::vector<std::uint64_t>& demand) const {
    const std::size_t longest = longest_wanted(items_, demand);
    std::vector<std::pair<double, std::size_t>> ranked;
    for (const auto& [p, value] : relaxed.uses) {
        const auto pieces = lp_.pieces(p);
        if (std::ranges::any_of(pieces, [&](const Piece& piece) { return piece.type == longest; })) ranked.emplace_back(-value, p);
    }
    std::ranges::sort(ranked);
    return ranked;
}

Dives::Result Dives::fill(std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                          std::size_t allowed) {
    if (std::ranges::all_of(demand, [](std::uint64_t d) { return d == 0; })) return Result::found;
    if (deadline_.passed()) return Result::stopped;
    if (lengths == 0 || failed_.contains({demand, lengths})) return Result::none;
    const TightLp::Outcome relaxed = lp_.solve(demand, lengths, slack, deadline_);
    if (relaxed.kind == TightLp::Outcome::Kind::stopped) return Result::stopped;
    const std::size_t holds_before = holds_;
    if (relaxed.kind == TightLp::Outcome::Kind::packable) {
        const auto ranked = choices(relaxed, demand);
        for (std::size_t k = 0; k < ranked.size(); ++k) {
            if (k > allowed) {
                ++holds_;
                return Result::none;
            }
            const auto pieces = lp_.pieces(ranked[k].second);
            std::uint64_t load = 0;
            for (const Piece& piece : pieces) {
                demand[piece.type] -= piece.copies;
                load += items_[piece.type].size * piece.copies;
            }
            const Result result = fill(demand, lengths - 1, slack - (capacity_ - load), allowed - k);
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
        for (const Piece& piece : lp_.pieces(p)) bin[piece.type] += piece.copies;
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
    for (const auto& pattern : start) dives.lp().add_pattern(pattern);
    std::vector<std::uint64_t> demand = demands(items);
    const std::uint64_t slack = lengths * capacity - total;
    // Refuted for the whole job, the relaxation is a proof that no plan exists.
    switch (dives.lp().solve(demand, lengths, slack, deadline).kind) {
        case TightLp::Outcome::Kind::refuted: return {{}, true};
        case TightLp::Outcome::Kind::stopped: return {{}, false};
        case TightLp::Outcome::Kind::packable: break;
    }
    for (std::size_t allowed = 0;; ++allowed) {
        const std::size_t holds = dives.holds();
        switch (dives.fill(demand, lengths, slack, allowed)) {
            case Dives::Result::found: return {dives.plan(), true};
            case Dives::Result::stopped: return {{}, false};
            case Dives::Result::none: break;
        }
        // Nothing left out for want of steps: more steps would change nothing.
        if (dives.holds() == holds) return {{}, false};
    }
}

}  // namespace cutopt
