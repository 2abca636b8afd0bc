#include "planner.h"

#include <algorithm>
#include <functional>

#include "bin_packing.h"
#include "remnant_mip.h"

namespace cutopt {

namespace {

Plan standard_plan(const Job& job, double time_limit_s) {
    Plan plan;
    plan.kerf = job.kerf;
    std::vector<ItemType> items;
    std::vector<std::uint64_t> lengths;
    for (const PieceGroup& group : job.pieces) {
        if (group.length + job.kerf > job.standard_length) {
            plan.unplaced.insert(plan.unplaced.end(), group.count, group.length);
            continue;
        }
        items.push_back({group.length + job.kerf, group.count});
        lengths.push_back(group.length);
    }
    const Packing packing = pack_fewest(items, job.standard_length, time_limit_s);
    for (const Pattern& bin : packing.bins) {
        StockUse stock{StockKind::standard, job.standard_length, {}};
        for (std::size_t i = 0; i < bin.size(); ++i) stock.pieces.insert(stock.pieces.end(), bin[i], lengths[i]);
        plan.stocks.push_back(std::move(stock));
    }
    plan.objectives.push_back(
        {"standard lengths", false, false, packing.bins.size(), packing.lower_bound, packing.proven});
    return plan;
}

}  // namespace

Plan make_plan(const Job& job, double time_limit_s) {
    Plan plan = job.remnants ? remnant_plan(job, time_limit_s) : standard_plan(job, time_limit_s);
    for (StockUse& stock : plan.stocks) std::sort(stock.pieces.begin(), stock.pieces.end(), std::greater<>());
    // The plan reads best with the longest stock lengths and the fullest patterns first.
    std::stable_sort(plan.stocks.begin(), plan.stocks.end(), [](const StockUse& a, const StockUse& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.length != b.length) return a.length > b.length;
        return a.pieces > b.pieces;
    });
    std::sort(plan.unplaced.begin(), plan.unplaced.end(), std::greater<>());
    return plan;
}

}  // namespace cutopt
