#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"
#include "counts_lp.h"
#include "../problem/outcome.h"
#include "../problem/deadline.h"

namespace cutopt {

// Decides whether the items can be cut exactly from at most counts[k] lengths of kind k: the one
// search (search/fill_longest.h) fills the length that takes the longest piece left, kind by
// kind, with each pattern that wastes no more than the counts allow in all and that no piece left
// could still join (a plan with a piece left out of such room is no better than one with the
// piece moved in). The relaxation
// (`lp`, over the same items and kinds) refutes what it can before a node branches. The search
// stops, undecided, once the relaxations it solved took `most_work` (CountsLp::check_work()).
Outcome fill_kinds(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities,
                    const std::vector<std::uint64_t>& counts, CountsLp& lp, const Deadline& deadline, double most_work);

}  // namespace cutopt
