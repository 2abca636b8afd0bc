#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "../pricing/load_knapsack.h"
#include "prices.h"

namespace cutopt {

// Every proof that no plan exists has one shape, whichever relaxation suggested its prices: at
// whole-number prices on the items, what the demands are worth (with what bounds on arc flows
// promise) passes what the stock lengths can hold, each kind's count times the worth of its
// richest usable pattern. By the duality of linear programs not even a fractional plan exists
// then. Taking the richest over more patterns than are usable only weakens the proof.

// A kind's lengths in a proof: how many, and its richest usable pattern's worth (at least 0).
struct KindWorth {
    std::uint64_t count = 0;
    std::int64_t richest = 0;
};

// What the demands are worth at the prices.
Worth promised(const Prices& prices, const std::vector<std::uint64_t>& demand);

// Whether the promise passes what the kinds can hold.
bool refutes(Worth promised, std::span<const KindWorth> kinds);

// Prices that refuted one vector of counts, with the richest pattern of each kind at them among
// those that waste at most `slack` and cut no more of an item than `demand` (none where the kind
// had no lengths to count). They refute other demands and counts for the cost of a sum where the
// patterns those can use are among these: see below.
struct Refutation {
    Prices prices;
    std::vector<std::optional<std::int64_t>> richest;
    std::uint64_t slack = 0;
    std::vector<std::uint64_t> demand;
};

// Whether the refutation holds for these demands and counts, whose slack is `slack`. Only where
// no demand and not the slack is above the refutation's: a pattern that cuts more of an item
// than its demand was left out of its richest, and at a positive price may be richer than any
// pattern it weighed.
bool refutes(const Refutation& refutation, const std::vector<std::uint64_t>& counts,
             const std::vector<std::uint64_t>& demand, std::uint64_t slack);

// The same for one kind of `lengths` lengths.
bool refutes(const Prices& prices, std::int64_t richest_usable, const std::vector<std::uint64_t>& demand,
             std::uint64_t lengths);

// The richest of the loads from `lowest` to `highest` (worths by exact load, from the knapsack in
// whole numbers), and never below 0: an empty length is worth nothing.
std::int64_t richest_within(std::span<const std::int64_t> by_load, std::uint64_t lowest, std::uint64_t highest);

}  // namespace cutopt
