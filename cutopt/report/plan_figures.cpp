#include "plan_figures.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "units.h"

namespace cutopt {

PieceSummaries piece_summaries(const Plan& plan, const Job& job) {
    // Every run cut as (name, kind, pieces), then gathered by name and kind.
    std::vector<std::tuple<std::size_t, std::size_t, std::uint64_t>> runs;
    for (const StockCut& cut : plan.cuts) {
        for (const PieceRun& run : cut.pieces) {
            if (run.name < job.named.size()) runs.emplace_back(run.name, cut.kind, run.count * cut.times);
        }
    }
    std::ranges::sort(runs);
    PieceSummaries out;
    out.pieces.resize(job.named.size());
    // Never more entries than runs: the list does not move, and the spans may view it at once.
    out.from.reserve(runs.size());
    for (std::size_t r = 0; r < runs.size();) {
        const std::size_t name = std::get<0>(runs[r]);
        const std::size_t first = out.from.size();
        for (; r < runs.size() && std::get<0>(runs[r]) == name;) {
            const std::size_t kind = std::get<1>(runs[r]);
            out.from.emplace_back(kind, 0);
            for (; r < runs.size() && std::get<0>(runs[r]) == name && std::get<1>(runs[r]) == kind; ++r) {
                out.from.back().second += std::get<2>(runs[r]);
                out.pieces[name].cut += std::get<2>(runs[r]);
            }
        }
        out.pieces[name].from = std::span(out.from.data() + first, out.from.size() - first);
    }
    for (const PieceRun& run : plan.unplaced) {
        if (run.name < out.pieces.size()) out.pieces[run.name].unplaced += run.count;
    }
    for (std::size_t n = 0; n < out.pieces.size(); ++n) out.pieces[n].name = n;
    return out;
}

Drops drops_of(const Plan& plan, const Job& job) {
    Drops drops;
    std::map<std::uint64_t, std::uint64_t, std::greater<>> kept_lengths;
    for (const StockCut& cut : plan.cuts) {
        const std::uint64_t drop = drop_of(cut, job);
        if (kept(drop, job)) {
            kept_lengths[drop] += cut.times;
            drops.kept_count += cut.times;
        } else {
            drops.waste += drop * cut.times;
        }
    }
    for (const auto& [length, count] : kept_lengths) drops.kept.push_back({length, count, no_name});
    return drops;
}

std::vector<Purchase> purchases_of(const Plan& plan, const Job& job) {
    std::vector<std::uint64_t> counts(job.stock.size(), 0);
    for (const StockCut& cut : plan.cuts) counts[cut.kind] += cut.times;
    std::vector<Purchase> out;
    for (std::size_t k = 0; k < job.stock.size(); ++k) {
        if (!job.stock[k].available && counts[k] > 0) out.push_back({k, counts[k], counts[k] * job.stock[k].price});
    }
    return out;
}

std::vector<PieceRun> unused_stock_of(const Plan& plan, const Job& job) {
    std::vector<std::uint64_t> left(job.stock.size(), 0);
    for (std::size_t k = 0; k < job.stock.size(); ++k) left[k] = job.stock[k].available.value_or(0);
    for (const StockCut& cut : plan.cuts) left[cut.kind] -= std::min(left[cut.kind], cut.times);
    std::vector<PieceRun> out;
    for (std::size_t k = 0; k < job.stock.size(); ++k) {  // counted kinds come longest first
        if (left[k] > 0) out.push_back({job.stock[k].length, left[k], no_name});
    }
    return out;
}

std::uint64_t Yield::basis_points() const {
    if (cut == 0) return 0;
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint64_t>((Wide{placed} * 20000 + cut) / (2 * Wide{cut}));
}

Yield yield_of(const Plan& plan, const Job& job) {
    Yield y;
    for (const StockCut& cut : plan.cuts) {
        y.cut += job.stock[cut.kind].length * cut.times;
        for (const PieceRun& run : cut.pieces) y.placed += run.length * run.count * cut.times;
        if (const std::uint64_t drop = drop_of(cut, job); kept(drop, job)) y.kept += drop * cut.times;
    }
    return y;
}

std::string yield_text(const Yield& y, int decimals) {
    if (y.cut == 0) return "Yield: nothing cut";
    const std::uint64_t points = y.basis_points();
    const std::string hundredths = std::to_string(points % 100);
    return "Yield: " + std::to_string(points / 100) + '.' + std::string(2 - hundredths.size(), '0') + hundredths + "%, " +
           units(y.placed, decimals) + " in pieces of " + units(y.cut, decimals) + " cut, waste " + units(y.waste(), decimals);
}

std::string piece_label(const PieceRun& run, const Job& job) {
    if (run.name >= job.named.size() || job.named[run.name].name.empty()) return units(run.length, job.decimals);
    return job.named[run.name].name + ' ' + units(run.length, job.decimals);
}

}  // namespace cutopt
