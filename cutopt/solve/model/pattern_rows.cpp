#include "pattern_rows.h"

#include <algorithm>

namespace cutopt {

std::size_t PatternRows::row_count() const {
    return least.size() + static_cast<std::size_t>(std::ranges::count_if(counts, [](const auto& c) { return c.has_value(); })) +
           sides.size();
}

std::size_t PatternRows::kind_row(std::size_t kind) const {
    const auto before = std::ranges::count_if(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(kind),
                                              [](const auto& c) { return c.has_value(); });
    return least.size() + static_cast<std::size_t>(before);
}

std::vector<double> PatternRows::lower() const {
    std::vector<double> lower = least;
    for (const auto& count : counts) {
        if (count) lower.push_back(-unbounded);  // at most the count: no pattern is used less than never
    }
    for (const SideRow& side : sides) lower.push_back(side.lower);
    return lower;
}

std::vector<double> PatternRows::upper() const {
    std::vector<double> upper = most;
    for (const auto& count : counts) {
        if (count) upper.push_back(static_cast<double>(*count));
    }
    for (const SideRow& side : sides) upper.push_back(side.upper);
    return upper;
}

SparseVector PatternRows::column(std::size_t kind, std::span<const Piece> pieces) const {
    SparseVector column = column_of(pieces);
    if (counts[kind]) column.add(kind_row(kind), 1.0);
    for (std::size_t s = 0; s < sides.size(); ++s) {
        if (const double cost = pattern_cost(sides[s].cost, kind, pieces); cost != 0.0) column.add(first_side_row() + s, cost);
    }
    return column;
}

double PatternRows::most_copies(std::size_t kind) const {
    return counts[kind] ? static_cast<double>(*counts[kind]) : unbounded;
}

PatternRows covering_rows(const std::vector<std::uint64_t>& demand) {
    PatternRows rows;
    for (const std::uint64_t d : demand) rows.least.push_back(static_cast<double>(d));
    rows.most.assign(demand.size(), PatternRows::unbounded);
    rows.counts.assign(1, std::nullopt);
    return rows;
}

PatternRows exact_rows(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& counts) {
    PatternRows rows;
    for (const ItemType& item : items) rows.least.push_back(static_cast<double>(item.count));
    rows.most = rows.least;
    rows.counts.assign(counts.begin(), counts.end());
    return rows;
}

SideRow held_row(const Stage& stage, std::uint64_t value) {
    const auto at = static_cast<double>(value);
    return stage.maximise ? SideRow{stage, at, PatternRows::unbounded} : SideRow{stage, -PatternRows::unbounded, at};
}

PatternRows staged_rows(const StagedProblem& problem, std::span<const Held> held) {
    PatternRows rows;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const auto count = static_cast<double>(problem.items[i].count);
        rows.least.push_back(problem.forced[i] ? count : 0.0);
        rows.most.push_back(count);
    }
    for (const KindOfStock& kind : problem.kinds) rows.counts.push_back(kind.available);
    for (const auto& [stage, value] : held) rows.sides.push_back(held_row(problem.stages[stage], value));
    return rows;
}

double pattern_cost(const Stage& stage, std::size_t kind, std::span<const Piece> pieces) {
    return static_cast<double>(pattern_value(stage, kind, pieces));
}

}  // namespace cutopt
