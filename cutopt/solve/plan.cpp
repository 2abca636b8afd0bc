#include "plan.h"

namespace cutopt {

std::uint64_t pieces_on(const StockCut& cut) {
    std::uint64_t count = 0;
    for (const PieceRun& run : cut.pieces) count += run.count;
    return count;
}

std::uint64_t drop_of(const StockCut& cut, std::uint64_t length, std::uint64_t kerf) {
    std::uint64_t used = 0;
    for (const PieceRun& run : cut.pieces) used += run.count * (run.length + kerf);
    return length - used;
}

}  // namespace cutopt
