#include "report.h"

#include "units.h"

namespace cutopt {

// stock: the stock length's number in the plan (empty for an unplaced piece); start: where the
// piece begins on it, every piece before it having taken its length and the kerf.
void write_csv(const Plan& plan, std::ostream& out) {
    out << "stock,kind,stock_length,piece,length,start,kerf,drop\n";
    for (std::size_t s = 0; s < plan.stocks.size(); ++s) {
        const StockUse& stock = plan.stocks[s];
        std::uint64_t start = 0;
        for (std::size_t p = 0; p < stock.pieces.size(); ++p) {
            out << s + 1 << ',' << kind_name(stock.kind) << ',' << units(stock.length) << ',' << p + 1 << ','
                << units(stock.pieces[p]) << ',' << units(start) << ',' << units(plan.kerf) << ','
                << units(plan.drop_of(stock)) << '\n';
            start += stock.pieces[p] + plan.kerf;
        }
    }
    for (std::size_t p = 0; p < plan.unplaced.size(); ++p) {
        out << ",unplaced,," << p + 1 << ',' << units(plan.unplaced[p]) << ",,,\n";
    }
}

}  // namespace cutopt
