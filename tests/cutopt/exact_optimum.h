#pragma once

// Every objective of a small job worked out by exhaustive search, and a plan's claims checked
// against it: a proof only at the optimum, a bound never past it. Shared by the differential test
// and the fuzz target, so it uses nothing but the job's own definitions of what a stock length
// holds.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "job/job.h"
#include "job/material_job.h"
#include "plan/plan.h"

namespace cutopt_test {

// The objectives in the order they are optimised: the price of stock bought (lengths bought with
// one kind to buy), the piece length placed, the remnant length cut, the offcut length kept and
// the offcuts that keep it. A job has the first only with stock to buy, the next two only with
// counted stock, the last two only with offcuts kept; the others are 0.
struct Objectives {
    std::uint64_t price = 0, placed = 0, remnant_cut = 0, kept = 0, offcuts = 0;
};

// The objective the plan calls by this name; none for a name it does not know.
inline std::optional<std::uint64_t> by_name(const Objectives& o, const std::string& name) {
    if (name == "standard lengths" || name == "bought lengths" || name == "stock price") return o.price;
    if (name == "placed length") return o.placed;
    if (name == "remnant length cut") return o.remnant_cut;
    if (name == "kept offcut length") return o.kept;
    if (name == "kept offcuts") return o.offcuts;
    return std::nullopt;
}

// The best plan of a job of one material, objective by objective, or none when the job is too
// large to search (more than `most_pieces` pieces that take room), or has pieces of no length
// that take a kerf: whether those are cut follows the rule that no piece is left out while it
// still fits, which no objective sees and this search does not follow. Every piece goes to a stock
// length of any kind with a length left, or is left over where no kind to buy could hold it; a
// stock length's pieces take their lengths and kerf up to its room. The search runs over subsets
// of the pieces, the longest piece left going first with each set of others it could share a
// length with: 3^n steps for n pieces, whatever their lengths.
class ExactOptimum {
public:
    static std::optional<Objectives> of(const cutopt::Job& job, std::size_t most_pieces = 9) {
        std::uint64_t pieces = 0;  // counted before they are listed one by one: a job may hold billions
        for (const auto& group : job.pieces) pieces += group.length + job.kerf > 0 ? std::min<std::uint64_t>(group.count, most_pieces + 1) : 0;
        if (pieces > most_pieces) return std::nullopt;
        ExactOptimum search(job);
        const bool placed_by_rule = job.kerf > 0 && std::ranges::any_of(job.pieces, [](const auto& g) { return g.length == 0 && g.count > 0; });
        if (search.sizes_.size() > most_pieces || placed_by_rule) return std::nullopt;
        const Key best = search.best(full(search.sizes_.size()), search.left_);
        return Objectives{static_cast<std::uint64_t>(best[0]), static_cast<std::uint64_t>(-best[1]),
                          static_cast<std::uint64_t>(best[2]), static_cast<std::uint64_t>(-best[3]),
                          static_cast<std::uint64_t>(best[4])};
    }

private:
    // Summed objectives, each in the direction in which less is better.
    using Key = std::array<std::int64_t, 5>;

    explicit ExactOptimum(const cutopt::Job& job) : job_(job), by_count_(cutopt::buys_by_count(job)) {
        for (const auto& group : job.pieces) {
            const std::uint64_t size = group.length + job.kerf;
            if (size == 0) continue;  // rides on any length cut, and counts for nothing
            for (std::uint64_t c = 0; c < group.count; ++c) {
                lengths_.push_back(group.length);
                sizes_.push_back(size);
            }
        }
        // Lengths to buy never run out, so only the counted kinds are part of a state.
        for (const auto& kind : job.stock) left_.push_back(kind.available ? std::min<std::uint64_t>(*kind.available, sizes_.size()) : 1);
    }

    static std::uint32_t full(std::size_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1); }

    static Key plus(Key a, const Key& b) {
        for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
        return a;
    }

    bool forced(std::size_t p) const {
        return std::ranges::any_of(job_.stock, [&](const cutopt::StockKind& k) { return !k.available && cutopt::can_hold(k, job_, sizes_[p]); });
    }

    // What one length of kind k holding these pieces adds to the objectives.
    Key length_of(std::size_t k, std::uint32_t pieces) const {
        const cutopt::StockKind& kind = job_.stock[k];
        std::uint64_t sizes = 0, placed = 0;
        for (std::size_t p = 0; p < sizes_.size(); ++p) {
            if (pieces >> p & 1U) {
                sizes += sizes_[p];
                placed += lengths_[p];
            }
        }
        const std::uint64_t drop = cutopt::drop_left(cutopt::capacity_of(kind, job_.trim), sizes);
        const bool keeps = cutopt::kept(drop, job_);
        const std::uint64_t price = kind.available ? 0 : by_count_ ? 1 : kind.price;
        const std::uint64_t cut = kind.source == cutopt::Source::remnant ? kind.length : 0;
        return {static_cast<std::int64_t>(price), -static_cast<std::int64_t>(placed), static_cast<std::int64_t>(cut),
                keeps ? -static_cast<std::int64_t>(drop) : 0, keeps ? 1 : 0};
    }

    std::uint64_t size_of(std::uint32_t pieces) const {
        std::uint64_t sizes = 0;
        for (std::size_t p = 0; p < sizes_.size(); ++p) sizes += (pieces >> p & 1U) ? sizes_[p] : 0;
        return sizes;
    }

    // The best completion of the pieces in `wanted` from the lengths `left` of each kind.
    Key best(std::uint32_t wanted, std::vector<std::uint64_t>& left) {
        if (wanted == 0) return {};
        const auto state = std::make_pair(wanted, left);
        if (const auto known = memo_.find(state); known != memo_.end()) return known->second;
        const std::size_t first = static_cast<std::size_t>(__builtin_ctz(wanted));
        const std::uint32_t first_bit = std::uint32_t{1} << first, others = wanted & ~first_bit;
        std::optional<Key> best;
        const auto consider = [&](const Key& key) {
            if (!best || key < *best) best = key;
        };
        if (!forced(first)) consider(this->best(others, left));
        for (std::size_t k = 0; k < job_.stock.size(); ++k) {
            if (left[k] == 0) continue;
            const std::uint64_t room = cutopt::room_of(job_.stock[k], job_);
            const std::uint64_t taken = job_.stock[k].available ? 1 : 0;
            left[k] -= taken;
            // Every subset of the others, the empty one included.
            for (std::uint32_t with = others;; with = (with - 1) & others) {
                const std::uint32_t pieces = with | first_bit;
                if (size_of(pieces) <= room) consider(plus(length_of(k, pieces), this->best(others & ~with, left)));
                if (with == 0) break;
            }
            left[k] += taken;
        }
        memo_.emplace(state, *best);  // leaving the piece over is always possible where no kind to buy holds it
        return *best;
    }

    const cutopt::Job& job_;
    bool by_count_;
    std::vector<std::uint64_t> lengths_, sizes_;  // piece by piece, longest first
    std::vector<std::uint64_t> left_;             // lengths of each counted kind a plan may cut
    std::map<std::pair<std::uint32_t, std::vector<std::uint64_t>>, Key> memo_;
};

// Checks one material's objectives (those of `material`, or every one with none) against the
// optimum: each bound on the right side of it, and a proof only where the plan meets it. The
// objectives after one the plan does not meet were optimised holding a value other than the
// optimum, so they are not compared. What is wrong, if anything; `compared` counts the
// objectives compared and `proven` those of them called proven.
inline std::optional<std::string> objectives_fault(const cutopt::Plan& plan, std::optional<std::size_t> material,
                                                   const Objectives& optimum, int& compared, int& proven) {
    for (const cutopt::Objective& o : plan.objectives) {
        if (o.material != material) continue;
        const auto best = by_name(optimum, o.name);
        if (!best) return "an objective of unknown name: " + o.name;
        ++compared;
        proven += o.proven ? 1 : 0;
        const std::string figures = o.name + " " + std::to_string(o.value) + ", bound " + std::to_string(o.bound) +
                                    ", optimum " + std::to_string(*best);
        if (o.maximised ? o.bound < *best : o.bound > *best) return "bound past the optimum: " + figures;
        if (o.maximised ? o.value > *best : o.value < *best) return "a value past the optimum: " + figures;
        if (o.proven && o.value != *best) return "proven but not optimal: " + figures;
        if (o.value != *best) break;
    }
    return std::nullopt;
}

// The same for a whole job, material by material; nothing either when every material is small
// enough to search. `searched` tells whether one was.
inline std::optional<std::string> proof_fault(const cutopt::Job& job, const cutopt::Plan& plan, std::size_t most_pieces,
                                              bool& searched, int& compared, int& proven) {
    searched = false;
    if (job.materials.empty()) {
        const auto optimum = ExactOptimum::of(job, most_pieces);
        if (!optimum) return std::nullopt;
        searched = true;
        return objectives_fault(plan, std::nullopt, *optimum, compared, proven);
    }
    for (std::size_t m = 0; m < job.materials.size(); ++m) {
        const auto optimum = ExactOptimum::of(cutopt::material_job(job, m).job, most_pieces);
        if (!optimum) return std::nullopt;
    }
    searched = true;
    for (std::size_t m = 0; m < job.materials.size(); ++m) {
        const auto optimum = ExactOptimum::of(cutopt::material_job(job, m).job, most_pieces);
        if (auto fault = objectives_fault(plan, m, *optimum, compared, proven)) {
            return "material " + job.materials[m] + ": " + *fault;
        }
    }
    return std::nullopt;
}

}  // namespace cutopt_test
