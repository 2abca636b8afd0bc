#include "plan.h"

namespace cutopt {

std::uint64_t pieces_on(const StockCut& cut) {
    std::uint64_t count = 0;
    for (const PieceRun& run : cut.pieces) count += run.count;
    return count;
}

std::uint64_t drop_of(const StockCut& cut, std::uint64_t capacity, std::uint64_t kerf) {
    std::uint64_t used = 0;
    for (const PieceRun& run : cut.pieces) used += run.count * (run.length + kerf);
    return capacity - used;
}

std::uint64_t drop_of(const StockCut& cut, const Job& job) {
    return drop_of(cut, capacity_of(job.stock[cut.kind], job.trim), job.kerf);
}

bool kept(std::uint64_t drop, const Job& job) {
    return job.keep && drop > 0 && drop >= *job.keep;
}

}  // namespace cutopt
