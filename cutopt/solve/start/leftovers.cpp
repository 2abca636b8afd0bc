#include "leftovers.h"

#include <algorithm>
#include <map>

#include "greedy.h"

namespace cutopt {

namespace {

std::uint64_t load_of(const StagedProblem& problem, const std::vector<Piece>& pieces) {
    std::uint64_t load = 0;
    for (const Piece& piece : pieces) load += piece.copies * problem.items[piece.type].size;
    return load;
}

// Two patterns' pieces as one, each type once.
std::vector<Piece> joined(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    std::map<std::size_t, std::uint64_t> copies;
    for (const auto* pieces : {&a, &b}) {
        for (const Piece& piece : *pieces) copies[piece.type] += piece.copies;
    }
    std::vector<Piece> out;
    for (const auto& [type, count] : copies) out.push_back({type, count});
    return out;
}

}  // namespace

std::vector<Cut> fill_counted(const StagedProblem& problem, std::vector<std::uint64_t>& demand,
                              std::vector<std::uint64_t>& available, const Deadline& deadline) {
    std::vector<std::size_t> counted;
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) {
        if (problem.kinds[k].available) counted.push_back(k);
    }
    std::ranges::stable_sort(counted, std::greater<>(), [&](std::size_t k) { return problem.kinds[k].capacity; });
    std::vector<Cut> cuts;
    for (const std::size_t k : counted) {
        available[k] -= fill_kind(problem.items, demand, k, problem.kinds[k].capacity, deadline, cuts, available[k]);
    }
    return cuts;
}

std::vector<Cut> with_leftovers_placed(const StagedProblem& problem, std::vector<Cut> cuts, const Deadline& deadline) {
    std::vector<std::uint64_t> demand = demands(problem.items);
    std::vector<std::uint64_t> available(problem.kinds.size(), 0);
    for (std::size_t k = 0; k < problem.kinds.size(); ++k) available[k] = problem.kinds[k].available.value_or(0);
    for (const Cut& cut : cuts) {
        for (const Piece& piece : cut.pieces) demand[piece.type] -= std::min(demand[piece.type], piece.copies * cut.times);
        if (problem.kinds[cut.stock].available) available[cut.stock] -= std::min(available[cut.stock], cut.times);
    }
    std::uint64_t shortest = UINT64_MAX;
    for (std::size_t i = 0; i < demand.size(); ++i) {
        if (demand[i] > 0) shortest = std::min(shortest, problem.items[i].size);
    }
    if (shortest == UINT64_MAX) return cuts;
    // The room a cut leaves is filled longest first: a repair needs no exact fill, and a table
    // for every cut would cost more than the plan is worth.
    const Deadline longest_first(0.0);
    std::vector<Cut> out;
    for (Cut& cut : cuts) {
        const std::uint64_t room = problem.kinds[cut.stock].capacity - load_of(problem, cut.pieces);
        if (room < shortest) {
            out.push_back(std::move(cut));
            continue;
        }
        for (const Cut& more : fill_by_multiplicity(problem.items, demand, room, longest_first, cut.times)) {
            out.push_back({cut.stock, joined(cut.pieces, more.pieces), more.times});
            cut.times -= more.times;
        }
        if (cut.times > 0) out.push_back(std::move(cut));
    }
    for (Cut& cut : fill_counted(problem, demand, available, deadline)) out.push_back(std::move(cut));
    return merged(std::move(out));
}

}  // namespace cutopt
