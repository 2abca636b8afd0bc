#include "offcuts.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace cutopt {

namespace {

std::uint64_t kept_length(std::uint64_t drop, const Job& job) { return kept(drop, job) ? drop : 0; }

// How a pair of drops fares: kept length first, fewer offcuts next, and the waste gathered in
// one of the two (the larger drop the larger) last, so that later pairs find it together.
std::tuple<std::uint64_t, int, std::uint64_t> pair_score(std::uint64_t a, std::uint64_t b, const Job& job) {
    return {kept_length(a, job) + kept_length(b, job), -(int{kept(a, job)} + int{kept(b, job)}), std::max(a, b)};
}

// Loads one length of a pair can take from their pieces pooled, each with how it is reached.
// Bounded, so that a pair of long patterns costs little; a heuristic needs no more.
constexpr std::size_t most_loads = 4096;

struct Step {
    std::uint64_t from = 0;
    std::size_t run = 0;
    std::uint64_t copies = 0;
};

std::map<std::uint64_t, Step> reachable_loads(const std::vector<PieceRun>& pool, std::uint64_t capacity, std::uint64_t kerf) {
    std::map<std::uint64_t, Step> loads{{0, {}}};
    for (std::size_t r = 0; r < pool.size(); ++r) {
        const std::uint64_t size = pool[r].length + kerf;
        if (size == 0) continue;  // pieces of nothing go with the other length
        std::vector<std::uint64_t> before;
        for (const auto& entry : loads) before.push_back(entry.first);
        for (const std::uint64_t load : before) {
            for (std::uint64_t c = 1; c <= pool[r].count && load + c * size <= capacity; ++c) {
                if (loads.size() >= most_loads) break;
                loads.try_emplace(load + c * size, Step{load, r, c});
            }
        }
    }
    return loads;
}

std::vector<PieceRun> runs_in(std::vector<std::uint64_t> copies, const std::vector<PieceRun>& pool) {
    std::vector<PieceRun> runs;
    for (std::size_t r = 0; r < pool.size(); ++r) {
        if (copies[r] > 0) runs.push_back({pool[r].length, copies[r], no_name});
    }
    return runs;
}

// The pieces of one length of each cut pooled, one run per length, longest first.
std::vector<PieceRun> pooled(const StockCut& a, const StockCut& b) {
    std::map<std::uint64_t, std::uint64_t, std::greater<>> counts;
    for (const StockCut* cut : {&a, &b}) {
        for (const PieceRun& run : cut->pieces) counts[run.length] += run.count;
    }
    std::vector<PieceRun> pool;
    for (const auto& [length, count] : counts) pool.push_back({length, count, no_name});
    return pool;
}

// A better split of one length of a and one of b, if there is one.
std::optional<std::pair<StockCut, StockCut>> better_pair(const StockCut& a, const StockCut& b, const Job& job) {
    // Rooms hold the pieces with their kerf; drops are what is left of the trimmed lengths.
    const std::uint64_t room_a = room_of(job.stock[a.kind], job), room_b = room_of(job.stock[b.kind], job);
    const std::uint64_t cap_a = capacity_of(job.stock[a.kind], job.trim), cap_b = capacity_of(job.stock[b.kind], job.trim);
    const std::uint64_t drop_a = drop_of(a, job), drop_b = drop_of(b, job);
    if (std::min(drop_a, drop_b) == 0) return std::nullopt;  // gathered already
    const std::vector<PieceRun> pool = pooled(a, b);
    const std::uint64_t total = load_of(pool, job.kerf);
    const auto loads = reachable_loads(pool, room_a, job.kerf);
    auto best = pair_score(drop_a, drop_b, job);
    std::optional<std::uint64_t> chosen;
    for (const auto& entry : loads) {
        const std::uint64_t load = entry.first;
        // Each length keeps a piece: a length cut into nothing would be cut for no reason.
        if (load == 0 || load == total || total - load > room_b) continue;
        const auto score = pair_score(drop_left(cap_a, load), drop_left(cap_b, total - load), job);
        if (score > best) {
            best = score;
            chosen = load;
        }
    }
    if (!chosen) return std::nullopt;
    std::vector<std::uint64_t> copies(pool.size(), 0);
    for (std::uint64_t load = *chosen; load > 0;) {
        const Step& step = loads.at(load);
        copies[step.run] += step.copies;
        load = step.from;
    }
    std::vector<std::uint64_t> rest(pool.size(), 0);
    for (std::size_t r = 0; r < pool.size(); ++r) rest[r] = pool[r].count - copies[r];
    return std::pair{StockCut{a.kind, 1, runs_in(copies, pool)}, StockCut{b.kind, 1, runs_in(rest, pool)}};
}

// Cuts alike in kind and pieces as one, lengths with no piece left out.
void merge_alike(std::vector<StockCut>& cuts) {
    std::map<std::pair<std::size_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>>, std::size_t> seen;
    std::vector<StockCut> merged;
    for (StockCut& cut : cuts) {
        if (cut.times == 0) continue;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> key;
        for (const PieceRun& run : cut.pieces) key.emplace_back(run.length, run.count);
        const auto [at, fresh] = seen.try_emplace({cut.kind, key}, merged.size());
        if (fresh) merged.push_back(std::move(cut));
        else merged[at->second].times += cut.times;
    }
    cuts = std::move(merged);
}

// One improving pair re-cut, as many times as both cuts allow; false when no pair improves.
bool improve_once(const Job& job, std::vector<StockCut>& cuts, const Deadline& deadline) {
    for (std::size_t a = 0; a < cuts.size(); ++a) {
        for (std::size_t b = a; b < cuts.size(); ++b) {
            if (deadline.passed()) return false;
            const std::uint64_t times = a == b ? cuts[a].times / 2 : std::min(cuts[a].times, cuts[b].times);
            if (times == 0) continue;
            auto split = better_pair(cuts[a], cuts[b], job);
            if (!split) continue;
            cuts[a].times -= times;
            cuts[b].times -= times;
            split->first.times = split->second.times = times;
            cuts.push_back(std::move(split->first));
            cuts.push_back(std::move(split->second));
            merge_alike(cuts);
            return true;
        }
    }
    return false;
}

}  // namespace

void gather_offcuts(const Job& job, Plan& plan, const Deadline& deadline) {
    if (!job.keep) return;
    while (improve_once(job, plan.cuts, deadline)) {
    }
}

}  // namespace cutopt
