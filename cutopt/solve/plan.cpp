#include "plan.h"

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

std::uint64_t drop_of(const StockCut& cut, std::uint64_t capacity, std::uint64_t kerf) {
    return capacity - load_of(cut.pieces, kerf);
}

std::uint64_t drop_of(const StockCut& cut, const Job& job) {
    return drop_of(cut, capacity_of(job.stock[cut.kind], job.trim), job.kerf);
}

bool kept(std::uint64_t drop, const Job& job) {
    return job.keep && drop > 0 && drop >= *job.keep;
}

}  // namespace cutopt
