#include "stages.h"

#include <numeric>

namespace cutopt {

std::uint64_t gcd_of_costs(const Stage& stage) {
    std::uint64_t g = 0;
    for (const auto c : stage.kind_cost) g = std::gcd(g, c);
    for (const auto c : stage.item_cost) g = std::gcd(g, c);
    return g == 0 ? 1 : g;
}

std::uint64_t stage_value(const Stage& stage, const std::vector<Cut>& cuts) {
    std::uint64_t value = 0;
    for (const Cut& cut : cuts) {
        std::uint64_t one = stage.kind_cost[cut.stock];
        for (const Piece& piece : cut.pieces) one += stage.item_cost[piece.type] * piece.copies;
        value += one * cut.times;
    }
    return value;
}

}  // namespace cutopt
