#pragma once

#include <cstdint>
#include <vector>

#include "../problem/items.h"
#include "counts_lp.h"
#include "../problem/deadline.h"

namespace cutopt {

struct KindsSearch {
    std::vector<Cut> cuts;  // a plan within the counts, or nothing
    bool complete = false;  // the search ran to its end: with no plan, none exists
};

// Decides whether the items can be cut exactly from at most counts[k] lengths of kind k: the
// length that takes the longest piece left is filled, kind by kind, with each pattern that wastes
// no more than the counts allow in all and that no piece left could still join (a plan with a
// piece left out of such room is no better than one with the piece moved in). The relaxation
// (`lp`, over the same items and kinds) refutes what it can before a node branches. The search
// stops, undecided, once the relaxations it solved took `most_work` (CountsLp::check_work()).
KindsSearch fill_kinds(const std::vector<ItemType>& items, const std::vector<std::uint64_t>& capacities,
                       const std::vector<std::uint64_t>& counts, CountsLp& lp, const Deadline& deadline,
                       double most_work);

}  // namespace cutopt
