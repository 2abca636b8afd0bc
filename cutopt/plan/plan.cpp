#include "plan.h"

#include <algorithm>

namespace cutopt {

std::uint64_t pieces_on(const StockCut& cut) {
    std::uint64_t count = 0;
    for (const PieceRun& run : cut.pieces) count += run.count;
    return count;
}

std::uint64_t load_of(const std::vector<PieceRun>& pieces, std::uint64_t kerf) {
    std::uint64_t load = 0;
    for (const PieceRun& run : pieces) load += run.count * (run.length + kerf);
    return load;
}

std::uint64_t drop_left(std::uint64_t capacity, std::uint64_t sizes) { return capacity - std::min(capacity, sizes); }

std::uint64_t drop_of(const StockCut& cut, const Job& job) {
    return drop_left(capacity_of(job.stock[cut.kind], job.trim), load_of(cut.pieces, job.kerf));
}

std::uint64_t kerf_behind(std::uint64_t end, std::uint64_t stop, std::uint64_t kerf) {
    return std::min(kerf, stop - std::min(stop, end));
}

std::uint64_t kerf_of(const StockCut& cut, const Job& job) {
    const std::uint64_t sizes = load_of(cut.pieces, job.kerf), capacity = capacity_of(job.stock[cut.kind], job.trim);
    return job.kerf * pieces_on(cut) - (sizes > capacity ? sizes - capacity : 0);
}

bool kept(std::uint64_t drop, const Job& job) {
    return job.keep && drop > 0 && drop >= *job.keep;
}

}  // namespace cutopt
