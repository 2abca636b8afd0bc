#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "../model/master_lp.h"
#include "../problem/deadline.h"
#include "../problem/items.h"

namespace cutopt {

// Diving: solve the relaxation, take the whole part of every pattern's value into the plan at
// once (or one copy of a chosen pattern when none is whole), and solve again for what is left;
// the greedy completion of every partial plan is tried too, and taken into `best` when it needs
// fewer stock lengths. Without `random`, the pattern fixed is always the most used one; with it,
// one drawn among the most used, so that dives differ. A dive stops at the bound.
void dive(MasterLp& master, const std::vector<ItemType>& items, std::uint64_t capacity, std::vector<Cut>& best,
          std::uint64_t lower_bound, const Deadline& deadline, std::mt19937* random);

}  // namespace cutopt
