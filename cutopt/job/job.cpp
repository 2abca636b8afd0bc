#include "job.h"

#include <algorithm>

namespace cutopt {

bool buys_by_count(const Job& job) {
    return std::ranges::count_if(job.stock, [](const StockKind& k) { return !k.available; }) == 1;
}

std::uint64_t capacity_of(const StockKind& kind, std::uint64_t trim) {
    return kind.length > 2 * trim ? kind.length - 2 * trim : 0;
}

bool can_hold(const StockKind& kind, std::uint64_t trim, std::uint64_t size) {
    return capacity_of(kind, trim) >= size && kind.available.value_or(1) > 0;
}

}  // namespace cutopt
