#include "counts_lp.h"

#include <algorithm>
#include <cmath>

#include "../model/column_generation.h"
#include "../model/cut_within.h"
#include "../start/greedy.h"
#include "../model/rounding.h"
#include "../bounds/refutation.h"

namespace cutopt {

namespace {

// Above this many pieces short, the floating-point sums suggest a proof, then checked in whole numbers.
constexpr double proof_margin = 1e-6;

// CBC looking for a plan within counts gives up after this many nodes without one.
constexpr int stall_nodes = 1000;

}  // namespace

CountsLp::CountsLp(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities)
    : items_(items), lengths_(capacities), master_(items, capacities) {}

std::vector<std::vector<Piece>> CountsLp::patterns_used(const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
    std::vector<std::vector<Piece>> used;
    if (check(counts, deadline) != Verdict::open) return used;
    for (const auto& [pattern, value] : master_.uses()) used.push_back(master_.column(pattern).pieces);
    return used;
}

std::vector<Cut> CountsLp::plan_within(const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
    std::vector<Cut> cuts = fill_within(items_, demands(items_), lengths_, counts, deadline);
    if (cuts.empty()) cuts = search_columns(counts, deadline.part(0.5));
    return cuts.empty() ? dive(counts, deadline) : cuts;
}

std::vector<Cut> CountsLp::dive(std::vector<std::uint64_t> counts, const Deadline& deadline) {
    std::vector<std::uint64_t> demand = demands(items_);
    std::vector<Cut> cuts;
    while (std::ranges::any_of(demand, [](std::uint64_t d) { return d > 0; })) {
        if (check(counts, demand, deadline) != Verdict::open) return {};
        const auto values = master_.values();
        const std::size_t before = cuts.size();
        take_whole_parts(master_.columns(), values, 1e-9, {}, demand, counts, cuts);
        if (cuts.size() == before) {
            const auto largest = std::ranges::max_element(values);
            if (largest == values.end() || *largest <= 1e-9) return {};
            take_copies(master_.column(static_cast<std::size_t>(largest - values.begin())), 1, demand, counts, cuts);
            if (cuts.size() == before) return {};
        }
    }
    return cuts;
}

std::vector<Cut> CountsLp::search_columns(const std::vector<std::uint64_t>& counts, const Deadline& deadline) const {
    std::uint64_t room = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) room += counts[k] * lengths_[k];
    const std::uint64_t total = total_size(items_);
    if (room < total) return {};
    // Only patterns that waste no more than the counts leave spare can be in a plan within them.
    std::vector<Cut> patterns;
    for (std::size_t c = 0; c < master_.patterns(); ++c) {
        const PatternColumn& column = master_.column(c);
        if (lengths_[column.kind] - master_.load(c) <= room - total) patterns.push_back({column.kind, column.pieces, 0});
    }
    return cut_within(items_, patterns, counts, deadline, stall_nodes).plan;
}

// Column generation at the counts, for `most_rounds` rounds: a check prices once, as the columns
// it adds serve the checks that follow, and a refutation needs only prices, whichever round gives
// them (generating columns to the end for every vector costs more than the proofs gain from it);
// settling runs to the end.
Verdict CountsLp::relax(const std::vector<std::uint64_t>& counts, const std::vector<std::uint64_t>& demand,
                        const Deadline& deadline, std::size_t most_rounds) {
    refutation_.reset();
    if (!master_.set(demand, counts)) return Verdict::refuted;
    const auto round = [&](bool) {
        const double uncut = master_.uncut();
        const PatternMaster::Priced priced = master_.price(1, counts.size(), deadline);
        // The prices are read before the columns priced go in; those serve the checks that follow.
        if (priced.shortfall > proof_margin) refutation_ = master_.refutation();
        const bool priced_new = master_.add(priced);
        if (refutation_) return Round::refuted;
        return priced_new && uncut >= 1e-9 ? Round::added : Round::settled;
    };
    return generate_columns([&](const Deadline& until) { return master_.solve(until); }, round, deadline, {most_rounds});
}

Verdict CountsLp::check(const std::vector<std::uint64_t>& counts, const std::vector<std::uint64_t>& demand,
                        const Deadline& deadline) {
    return relax(counts, demand, deadline, 1);
}

Verdict CountsLp::settle(const std::vector<std::uint64_t>& counts, const Deadline& deadline) {
    return relax(counts, demands(items_), deadline, SIZE_MAX);
}

}  // namespace cutopt
