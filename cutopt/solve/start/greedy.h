#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "../problem/items.h"
#include "../problem/deadline.h"

namespace cutopt {

// Best fit decreasing: every piece, longest first, into the fullest stock length that holds it.
// It works piece by piece, so callers keep it to jobs of moderate size.
std::vector<Cut> best_fit_decreasing(const std::vector<ItemType>& items, std::uint64_t capacity);

// Fills one stock length as full as the pieces still wanted allow (an exact subset sum over the
// capacity where a table fits, else longest first), then cuts as many lengths alike as the
// demands allow, and again for what is left. Its work grows with the distinct patterns, not with
// the pieces, so it plans any number of pieces. Past the deadline it fills longest first only.
// At most `most_lengths` stock lengths are cut; the demands are lowered by what the cuts hold.
std::vector<Cut> fill_by_multiplicity(const std::vector<ItemType>& items, std::vector<std::uint64_t>& demand,
                                      std::uint64_t capacity, const Deadline& deadline,
                                      std::uint64_t most_lengths = std::numeric_limits<std::uint64_t>::max());

// The same on stock kind `kind`: its cuts, each of that kind, appended to `cuts`; the lengths cut.
std::uint64_t fill_kind(const std::vector<ItemType>& items, std::vector<std::uint64_t>& demand, std::size_t kind,
                        std::uint64_t capacity, const Deadline& deadline, std::vector<Cut>& cuts,
                        std::uint64_t most_lengths = std::numeric_limits<std::uint64_t>::max());

// The better of best fit decreasing, which works piece by piece and so only on jobs of moderate
// size, and the fill by multiplicity, which plans any number of pieces.
std::vector<Cut> greedy_plan(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand,
                             std::uint64_t capacity, const Deadline& deadline);

// The pieces still wanted, each length filled as full as they allow, into at most counts[k]
// lengths of kind k: the kinds longest first, and failing that shortest first. Near-perfect
// packings are what a count vector at the bound needs, and this finds them fast. The cuts, each
// of its kind, or nothing when some piece is left over.
std::vector<Cut> fill_within(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& demand,
                             const std::vector<std::uint64_t>& capacities, const std::vector<std::uint64_t>& counts,
                             const Deadline& deadline);

}  // namespace cutopt
