#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"
#include "../problem/outcome.h"
#include "../problem/deadline.h"

namespace cutopt {

// Looks for a plan that cuts every item from exactly `lengths` stock lengths, so that no pattern
// may waste more than their slack, by diving on the relaxation over all such patterns: the
// length of the longest piece left is cut as a pattern the relaxation uses, its most used first,
// then the relaxation is solved again for what is left (a diving heuristic). Where it runs dry, the search backs up,
// allowing one more step off the relaxation's first choice on every pass (limited discrepancy): the
// one search (search/fill_longest.h) over the relaxation's own patterns.
// It finds plans where the list of patterns is too long to search; it proves there is none only
// when the relaxation refutes the whole job. `start` gives patterns the relaxation begins with.
Outcome dive_tightly(const std::vector<ItemType>& items, std::uint64_t capacity, std::uint64_t lengths,
                      const std::vector<std::vector<Piece>>& start, const Deadline& deadline);

}  // namespace cutopt
