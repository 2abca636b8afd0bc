#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "../problem/deadline.h"
#include "../problem/outcome.h"
#include "../problem/stages.h"

namespace cutopt {

// For a stage that costs stock lengths only (a price of lengths bought, a remnant length cut):
// every plan below `value` uses at most as many lengths of each kind as some count vector within
// the budgets (this stage's, below the value, and those of the held stages that cost lengths
// only) that no kind can grow in. The proof refutes each of those vectors by the linear
// relaxation; where that cannot, CBC looks for a plan within the vector. It applies when every
// held stage costs lengths only or holds every item placed. Infeasible (with the value as its
// bound) when no plan below the value holds the held stages; found, with a plan that is below it
// (cutting every item it must); stopped when it does not apply, there are too many vectors, or
// the work runs out.
// `refuted` holds the count vectors already shown to hold no plan, from earlier calls on the same
// stage: they are skipped, and those this call refutes are added. With more than `most_decided`
// vectors left to decide, nothing is tried.
Outcome prove_by_counts(const StagedProblem& problem, std::size_t stage,
                        const std::vector<std::pair<std::size_t, std::uint64_t>>& held, std::uint64_t value,
                        std::set<std::vector<std::uint64_t>>& refuted, const Deadline& deadline,
                        std::size_t most_decided = SIZE_MAX);

}  // namespace cutopt
