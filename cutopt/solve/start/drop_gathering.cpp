#include "drop_gathering.h"

#include <algorithm>
#include <map>
#include <optional>

namespace cutopt {

namespace {

// Loads one length of a pair can take from their pieces pooled, each with how it is reached.
// Bounded, so that a pair of long patterns costs little; a heuristic needs no more.
constexpr std::size_t most_loads = 4096;

struct Step {
    std::uint64_t from = 0;
    std::size_t type = 0;
    std::uint64_t copies = 0;
};

// How a split fares on the stages weighed: each stage's value, a most with its sign turned so
// that more is better throughout, then the larger drop of the two, so that waste gathers.
using Score = std::vector<std::int64_t>;

class Gathering {
public:
    Gathering(const StagedProblem& problem, std::size_t stage) : problem_(problem) {
        for (std::size_t s = 0; s <= stage; ++s) {
            if (problem.stages[s].offcuts) stages_.push_back(&problem.stages[s]);
        }
    }

    // One improving pair re-cut, as many times as both cuts allow; false when no pair improves.
    bool improve_once(std::vector<Cut>& cuts, const Deadline& deadline) const {
        for (std::size_t a = 0; a < cuts.size(); ++a) {
            for (std::size_t b = a; b < cuts.size(); ++b) {
                if (deadline.passed(most_loads)) return false;
                const std::uint64_t times = a == b ? cuts[a].times / 2 : std::min(cuts[a].times, cuts[b].times);
                if (times == 0) continue;
                auto split = better_pair(cuts[a], cuts[b]);
                if (!split) continue;
                cuts[a].times -= times;
                cuts[b].times -= times;
                split->first.times = split->second.times = times;
                cuts.push_back(std::move(split->first));
                cuts.push_back(std::move(split->second));
                std::erase_if(cuts, [](const Cut& c) { return c.times == 0; });
                cuts = merged(std::move(cuts));
                return true;
            }
        }
        return false;
    }

private:
    std::uint64_t load_of(const std::vector<Piece>& pieces) const {
        std::uint64_t load = 0;
        for (const Piece& piece : pieces) load += problem_.items[piece.type].size * piece.copies;
        return load;
    }

    Score score(std::size_t kind_a, std::uint64_t load_a, std::size_t kind_b, std::uint64_t load_b) const {
        Score out;
        for (const Stage* stage : stages_) {
            const auto value = static_cast<std::int64_t>(stage->offcuts->weight(kind_a, load_a) + stage->offcuts->weight(kind_b, load_b));
            out.push_back(stage->maximise ? value : -value);
        }
        out.push_back(static_cast<std::int64_t>(std::max(problem_.kinds[kind_a].capacity - load_a, problem_.kinds[kind_b].capacity - load_b)));
        return out;
    }

    std::map<std::uint64_t, Step> reachable(const std::vector<Piece>& pool, std::uint64_t capacity) const {
        std::map<std::uint64_t, Step> loads{{0, {}}};
        for (const Piece& piece : pool) {
            const std::uint64_t size = problem_.items[piece.type].size;
            if (size == 0) continue;  // pieces of nothing go with the other length
            std::vector<std::uint64_t> before;
            for (const auto& entry : loads) before.push_back(entry.first);
            for (const std::uint64_t load : before) {
                for (std::uint64_t c = 1; c <= piece.copies && load + c * size <= capacity && loads.size() < most_loads; ++c) {
                    loads.try_emplace(load + c * size, Step{load, piece.type, c});
                }
            }
        }
        return loads;
    }

    // A better split of one length of a and one of b, if there is one.
    std::optional<std::pair<Cut, Cut>> better_pair(const Cut& a, const Cut& b) const {
        std::map<std::size_t, std::uint64_t> counts;
        for (const Cut* cut : {&a, &b}) {
            for (const Piece& piece : cut->pieces) counts[piece.type] += piece.copies;
        }
        std::vector<Piece> pool;
        for (const auto& [type, copies] : counts) pool.push_back({type, copies});
        const std::uint64_t total = load_of(pool);
        const std::uint64_t room_b = problem_.kinds[b.stock].capacity;
        const auto loads = reachable(pool, problem_.kinds[a.stock].capacity);
        Score best = score(a.stock, load_of(a.pieces), b.stock, load_of(b.pieces));
        std::optional<std::uint64_t> chosen;
        for (const auto& entry : loads) {
            const std::uint64_t load = entry.first;
            // Each length keeps a piece: a length cut into nothing would be cut for no reason.
            if (load == 0 || load == total || total - load > room_b) continue;
            if (Score at = score(a.stock, load, b.stock, total - load); at > best) {
                best = std::move(at);
                chosen = load;
            }
        }
        if (!chosen) return std::nullopt;
        std::map<std::size_t, std::uint64_t> first;
        for (std::uint64_t load = *chosen; load > 0;) {
            const Step& step = loads.at(load);
            first[step.type] += step.copies;
            load = step.from;
        }
        std::pair<Cut, Cut> split{Cut{a.stock, {}, 1}, Cut{b.stock, {}, 1}};
        for (const Piece& piece : pool) {
            const std::uint64_t in_first = first.contains(piece.type) ? first.at(piece.type) : 0;
            if (in_first > 0) split.first.pieces.push_back({piece.type, in_first});
            if (piece.copies > in_first) split.second.pieces.push_back({piece.type, piece.copies - in_first});
        }
        return split;
    }

    const StagedProblem& problem_;
    std::vector<const Stage*> stages_;
};

}  // namespace

std::vector<Cut> gather_drops(const StagedProblem& problem, std::vector<Cut> cuts, std::size_t stage, const Deadline& deadline) {
    const Gathering gathering(problem, stage);
    while (gathering.improve_once(cuts, deadline)) {
    }
    return cuts;
}

}  // namespace cutopt
