#include "plan_figures.h"

#include <functional>
#include <map>

#include "units.h"

namespace cutopt {

std::vector<PieceSummary> piece_summaries(const Plan& plan, const Job& job) {
    std::vector<std::map<std::size_t, std::uint64_t>> from(job.named.size());
    std::vector<PieceSummary> out(job.named.size());
    for (const StockCut& cut : plan.cuts) {
        for (const PieceRun& run : cut.pieces) {
            if (run.name < out.size()) from[run.name][cut.kind] += run.count * cut.times;
        }
    }
    for (const PieceRun& run : plan.unplaced) {
        if (run.name < out.size()) out[run.name].unplaced += run.count;
    }
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n].name = n;
        for (const auto& [kind, count] : from[n]) {
            out[n].cut += count;
            out[n].from.emplace_back(kind, count);
        }
    }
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

std::string piece_label(const PieceRun& run, const Job& job) {
    if (run.name >= job.named.size() || job.named[run.name].name.empty()) return units(run.length);
    return job.named[run.name].name + ' ' + units(run.length);
}

}  // namespace cutopt
