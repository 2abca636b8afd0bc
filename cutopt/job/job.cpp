#include "job.h"

#include <algorithm>

namespace cutopt {

bool buys_by_count(const Job& job) {
    const auto unlimited = std::ranges::count_if(job.stock, [](const StockKind& k) { return !k.available; });
    const bool priced_rack = std::ranges::any_of(job.stock, [](const StockKind& k) { return k.available && k.price > 0; });
    return unlimited == 1 && !priced_rack;
}

std::uint64_t capacity_of(const StockKind& kind, std::uint64_t trim) {
    return kind.length > 2 * trim ? kind.length - 2 * trim : 0;
}

}  // namespace cutopt
