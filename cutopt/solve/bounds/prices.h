#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "../problem/cut.h"

namespace cutopt {

// The arithmetic every proof rests on: the duals of a relaxation made whole-number prices, what
// patterns are worth at them, and when they refute a plan, all in exact integer sums. A piece's
// price, or worth, is what operations research calls its dual value; a pattern's worth less its
// stock length's cost is its reduced cost turned round, and the richest pattern is the pricing
// problem's answer.

// A price between -64 and 1 on every item type, in whole units of 1/price_unit, so that every
// sum a proof forms over prices is exact: no rounding can make a refutation that does not hold.
// A pattern's worth fits 64 bits (at most 2^30 a piece, and fewer than 2^22 pieces a pattern).
using Prices = std::vector<std::int64_t>;
inline constexpr std::int64_t price_unit = std::int64_t{1} << 24;
inline constexpr double lowest_price = -64.0;

// The relaxation's duals as prices: each cut to between -64 and 1, and rounded to whole units.
// Any prices make a sound proof; these are the nearest to the duals.
Prices prices_of(const double* duals, std::size_t types);

// What the pieces are worth at the prices, exactly.
std::int64_t worth(std::span<const Piece> pieces, const Prices& prices);

}  // namespace cutopt
