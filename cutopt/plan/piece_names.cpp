#include "piece_names.h"

#include <algorithm>
#include <map>
#include <cstdint>
#include <tuple>

namespace cutopt {

namespace {

// The names of one length still to hand out, in the job's order. Pieces past the names the
// job gives (which a consistent plan never has) stay without a name.
struct NameQueue {
    std::vector<std::size_t> names;
    std::vector<std::uint64_t> left;
    std::size_t head = 0;

    std::size_t next_name() const { return head < names.size() ? names[head] : no_name; }

    // How many lengths in a row can each take `per_copy` pieces of the next name.
    std::uint64_t copies_of_next(std::uint64_t per_copy) const {
        return head < names.size() ? left[head] / per_copy : UINT64_MAX;
    }

    void consume(std::uint64_t count) {
        while (count > 0 && head < names.size()) {
            const std::uint64_t taken = std::min(count, left[head]);
            left[head] -= taken;
            count -= taken;
            if (left[head] == 0) ++head;
        }
    }

    // Names for the next `count` pieces of this length, as runs.
    void take(std::uint64_t length, std::uint64_t count, std::vector<PieceRun>& runs) {
        while (count > 0) {
            const std::uint64_t taken = head < names.size() ? std::min(count, left[head]) : count;
            runs.push_back({length, taken, next_name()});
            consume(taken);
            count -= taken;
        }
    }
};

using Queues = std::map<std::uint64_t, NameQueue>;

void cut_order(std::vector<PieceRun>& runs) {
    std::ranges::sort(runs, [](const PieceRun& a, const PieceRun& b) {
        return std::tie(b.length, a.name) < std::tie(a.length, b.name);
    });
}

// The stock lengths of one cut, named: blocks of lengths alike in naming while every length's
// next name has whole copies' worth left, and single lengths where a name runs out midway.
void name_cut(const StockCut& cut, Queues& queues, std::vector<StockCut>& out) {
    std::uint64_t times = cut.times;
    while (times > 0) {
        std::uint64_t block = times;
        for (const PieceRun& run : cut.pieces) {
            if (run.count > 0) block = std::min(block, queues[run.length].copies_of_next(run.count));
        }
        const std::uint64_t copies = std::max<std::uint64_t>(block, 1);
        StockCut named{cut.kind, copies, {}};
        for (const PieceRun& run : cut.pieces) {
            if (block > 0) {
                NameQueue& queue = queues[run.length];
                named.pieces.push_back({run.length, run.count, queue.next_name()});
                queue.consume(run.count * block);
            } else {
                queues[run.length].take(run.length, run.count, named.pieces);
            }
        }
        cut_order(named.pieces);
        out.push_back(std::move(named));
        times -= copies;
    }
}

// Where every length has one name (the data files, and most CSV jobs), each run takes its
// length's name as it is, and no pattern splits: a sorted table answers in a few bytes a length,
// where queues of names would take a node and two lists each.
bool named_by_length(const Job& job, Plan& plan) {
    std::vector<std::pair<std::uint64_t, std::size_t>> by_length;
    for (std::size_t n = 0; n < job.named.size(); ++n) {
        if (job.named[n].count > 0) by_length.emplace_back(job.named[n].length, n);
    }
    std::ranges::sort(by_length);
    const auto same_length = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::ranges::adjacent_find(by_length, same_length) != by_length.end()) return false;
    const auto name_of = [&](std::uint64_t length) {
        const auto at = std::ranges::lower_bound(by_length, std::pair(length, std::size_t{0}));
        return at != by_length.end() && at->first == length ? at->second : no_name;
    };
    for (StockCut& cut : plan.cuts) {
        for (PieceRun& run : cut.pieces) run.name = name_of(run.length);
        cut_order(cut.pieces);
    }
    for (PieceRun& run : plan.unplaced) run.name = name_of(run.length);
    cut_order(plan.unplaced);
    return true;
}

}  // namespace

void name_pieces(const Job& job, Plan& plan) {
    if (named_by_length(job, plan)) return;
    Queues queues;
    for (std::size_t n = 0; n < job.named.size(); ++n) {
        if (job.named[n].count == 0) continue;
        NameQueue& queue = queues[job.named[n].length];
        queue.names.push_back(n);
        queue.left.push_back(job.named[n].count);
    }
    std::vector<StockCut> named;
    for (const StockCut& cut : plan.cuts) name_cut(cut, queues, named);
    plan.cuts = std::move(named);
    std::vector<PieceRun> unplaced;
    for (const PieceRun& run : plan.unplaced) queues[run.length].take(run.length, run.count, unplaced);
    cut_order(unplaced);
    plan.unplaced = std::move(unplaced);
}

}  // namespace cutopt
