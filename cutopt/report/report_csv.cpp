#include "report.h"

#include "units.h"

namespace cutopt {

// stock: the stock length's number in the plan (empty for a piece left over); start: where the
// piece begins on it, every piece before it having taken its length and the kerf. Records are
// written as they are formed, so that no pattern, however many pieces it holds, is held twice.
void write_csv(const Plan& plan, const Job& job, std::ostream& out) {
    out << "stock,kind,stock_length,piece,length,start,kerf,drop\n";
    std::uint64_t stock = 0;
    for (const StockCut& cut : plan.cuts) {
        const StockKind& kind = job.stock[cut.kind];
        const std::string head = std::string(",") + source_name(kind.source) + ',' + units(kind.length) + ',';
        const std::string tail = ',' + units(job.kerf) + ',' + units(drop_of(cut, kind.length, job.kerf)) + '\n';
        for (std::uint64_t t = 0; t < cut.times; ++t) {
            ++stock;
            std::uint64_t start = 0, piece = 0;
            for (const PieceRun& run : cut.pieces) {
                const std::string length = ',' + units(run.length) + ',';
                for (std::uint64_t n = 0; n < run.count; ++n) {
                    out << stock << head << ++piece << length << units(start) << tail;
                    start += run.length + job.kerf;
                }
            }
        }
    }
    std::uint64_t piece = 0;
    for (const PieceRun& run : plan.unplaced) {
        const std::string length = ',' + units(run.length) + ",,,\n";
        for (std::uint64_t n = 0; n < run.count; ++n) out << ",unplaced,," << ++piece << length;
    }
}

}  // namespace cutopt
