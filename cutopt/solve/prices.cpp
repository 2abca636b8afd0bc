#include "prices.h"

#include <algorithm>
#include <cmath>

#include "whole_knapsack.h"

namespace cutopt {

Prices prices_of(const double* duals, std::size_t types) {
    Prices prices(types);
    for (std::size_t i = 0; i < types; ++i) {
        prices[i] = std::llround(std::clamp(duals[i], lowest_price, 1.0) * static_cast<double>(price_unit));
    }
    return prices;
}

std::int64_t worth(std::span<const Piece> pieces, const Prices& prices) {
    std::int64_t value = 0;
    for (const Piece& piece : pieces) value += prices[piece.type] * static_cast<std::int64_t>(piece.copies);
    return value;
}

bool refutes(const Prices& prices, std::int64_t richest_usable, const std::vector<std::uint64_t>& demand,
             std::uint64_t lengths) {
    Worth shortfall = -Worth{richest_usable} * Worth{lengths};
    for (std::size_t i = 0; i < demand.size(); ++i) shortfall += Worth{prices[i]} * Worth{demand[i]};
    return shortfall > 0;
}

}  // namespace cutopt
