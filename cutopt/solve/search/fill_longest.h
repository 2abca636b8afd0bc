#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "../problem/cut.h"
#include "../problem/deadline.h"
#include "../problem/outcome.h"

namespace cutopt {

// What is left at a node of the search: the pieces still wanted of every item type, and the stock
// lengths still free of every kind.
struct Left {
    std::vector<std::uint64_t> demand;
    std::vector<std::uint64_t> counts;
};

// One branch of a node: a stock length of the kind cut as one of the patterns the node offers.
struct Choice {
    std::size_t kind = 0;
    std::size_t pattern = 0;
};

// A node as the search reads it; a source's nodes add what it keeps of them for their children.
struct SearchNode {
    Verdict verdict = Verdict::stopped;
    std::vector<Choice> choices;
    // False where the source ran out of time or room listing the choices: a node whose listed
    // choices all fail is then undecided.
    bool every_choice = true;
};


// What a relaxation says of a node, for sources that rank their choices by it: refuted, or a
// fractional plan, the patterns it uses and their values.
struct Relaxed {
    Verdict verdict = Verdict::stopped;
    std::vector<std::pair<std::size_t, double>> uses;  // when open: pattern, value
};

// The last few refutations a source found: prices that refuted one node often refute a node
// nearby for the cost of a sum.
template <typename Prices>
class KeptRefutations {
public:
    void keep(Prices prices) {
        kept_.push_front(std::move(prices));
        ++ever_;
        if (kept_.size() > most) kept_.pop_back();
    }
    std::size_t size() const { return kept_.size(); }
    const Prices& operator[](std::size_t k) const { return kept_[k]; }
    auto begin() const { return kept_.begin(); }
    auto end() const { return kept_.end(); }
    // How many were ever kept: tells when values worked out from them are stale.
    std::size_t ever() const { return ever_; }

private:
    static constexpr std::size_t most = 8;
    std::deque<Prices> kept_;
    std::size_t ever_ = 0;
};

// The one exact search of the solver: at each node, the stock length that takes the longest piece
// left is cut as each pattern that holds it, in turn. That piece must go somewhere, so these
// branches cover every plan, and run to its end the search finds a plan or proves there is none.
// What varies from one use to the next is the source of the patterns, a parameter: a list of every
// pattern within the waste, the relaxation's own columns, or patterns listed at each node over
// several kinds, and the relaxation it refutes nodes with. The source gives, for a node:
//   void open(const Left&, const Node* parent, Node&): its verdict, its choices, and what it keeps
//       of the node for the children (Node is a SearchNode);
//   bool more(Node&, const Left&): whether it added choices to a node whose choices all failed,
//       for a source that lists them a part at a time, so that a plan found early saves listing
//       the rest;
//   bool refutes(Node&, const Left& child): a refutation of a child for the cost of a sum, before
//       the search enters it;
//   std::span<const Piece> pieces(const Node&, const Choice&).
// A node that fails is remembered, up to `most_remembered` of them, and not searched again. With
// `allowed` below every choice, it is a limited-discrepancy search: at most that many steps off
// the first choices on any way down, a choice left out for want of steps counted as a hold.
template <typename Source>
class FillLongest {
public:
    using Node = typename Source::Node;

    FillLongest(Source& source, const Deadline& deadline, std::size_t most_remembered)
        : source_(source), deadline_(deadline), most_remembered_(most_remembered) {}

    Outcome::Status fill(Left& left, std::size_t allowed = SIZE_MAX) { return fill(left, nullptr, allowed); }

    // The search's outcome for what is left, with its plan merged where it found one.
    Outcome decide(Left& left) {
        switch (fill(left)) {
            case Outcome::Status::found: return Outcome::found_plan(merged(plan()));
            case Outcome::Status::infeasible: return Outcome::none();
            case Outcome::Status::stopped: break;
        }
        return {};
    }

    // The stock lengths of the plan found, as cuts.
    const std::vector<Cut>& plan() const { return chosen_; }
    std::size_t holds() const { return holds_; }

private:
    Outcome::Status fill(Left& left, const Node* parent, std::size_t allowed) {
        const auto none_left = [](const std::vector<std::uint64_t>& v) { return std::ranges::all_of(v, [](std::uint64_t x) { return x == 0; }); };
        if (none_left(left.demand)) return Outcome::Status::found;
        if (deadline_.passed()) return Outcome::Status::stopped;
        if (none_left(left.counts) || failed_.contains({left.demand, left.counts})) return Outcome::Status::infeasible;
        Node node;
        source_.open(left, parent, node);
        if (node.verdict == Verdict::stopped) return Outcome::Status::stopped;
        const std::size_t holds_before = holds_;
        Outcome::Status outcome = node.verdict == Verdict::open ? branch(left, node, allowed) : Outcome::Status::infeasible;
        if (outcome == Outcome::Status::infeasible && !node.every_choice) outcome = Outcome::Status::stopped;
        // A node left with choices untried for want of steps may yet hold a plan.
        if (outcome == Outcome::Status::infeasible && holds_ == holds_before && failed_.size() < most_remembered_) {
            failed_.emplace(left.demand, left.counts);
        }
        return outcome;
    }

    Outcome::Status branch(Left& left, Node& node, std::size_t allowed) {
        for (std::size_t k = 0; k < node.choices.size() || source_.more(node, left); ++k) {
            if (k > allowed) {
                ++holds_;
                return Outcome::Status::infeasible;
            }
            const Choice choice = node.choices[k];
            take(left, choice, node, true);
            const Outcome::Status outcome = source_.refutes(node, left) ? Outcome::Status::infeasible : fill(left, &node, allowed - k);
            take(left, choice, node, false);
            if (outcome == Outcome::Status::found) {
                const auto pieces = source_.pieces(node, choice);
                chosen_.push_back({choice.kind, {pieces.begin(), pieces.end()}, 1});
            }
            if (outcome != Outcome::Status::infeasible) return outcome;
        }
        return Outcome::Status::infeasible;
    }

    // Cuts one length of the choice from what is left, or puts it back.
    void take(Left& left, const Choice& choice, const Node& node, bool cut) const {
        for (const Piece& piece : source_.pieces(node, choice)) {
            left.demand[piece.type] = cut ? left.demand[piece.type] - piece.copies : left.demand[piece.type] + piece.copies;
        }
        left.counts[choice.kind] = cut ? left.counts[choice.kind] - 1 : left.counts[choice.kind] + 1;
    }

    Source& source_;
    const Deadline& deadline_;
    std::size_t most_remembered_;
    std::set<std::pair<std::vector<std::uint64_t>, std::vector<std::uint64_t>>> failed_;
    std::size_t holds_ = 0;
    std::vector<Cut> chosen_;  // gathered as the search unwinds
};

}  // namespace cutopt
