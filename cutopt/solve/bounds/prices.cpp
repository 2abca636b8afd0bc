/*
 * Turns duals into clamped whole-number prices and sums the worth of pieces at them exactly.
 */
#include "prices.h"

#include <algorithm>
#include <cmath>


namespace cutopt {

Prices prices_of(const double* duals, std::size_t types) {
    Prices prices(types);
    for (std::size_t i = 0; i < types; ++i) {
        // A dual of 0.5 becomes 2^23 units; any dual above 1 clamps to exactly 2^24.
        prices[i] = std::llround(std::clamp(duals[i], lowest_price, 1.0) * static_cast<double>(price_unit));
    }
    return prices;
}

std::int64_t worth(std::span<const Piece> pieces, const Prices& prices) {
    std::int64_t value = 0;
    for (const Piece& piece : pieces) value += prices[piece.type] * static_cast<std::int64_t>(piece.copies);
    return value;
}

}  // namespace cutopt
