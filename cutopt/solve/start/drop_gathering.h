#pragma once

#include <cstddef>
#include <vector>

#include "../problem/cut.h"
#include "../problem/deadline.h"
#include "../problem/stages.h"

namespace cutopt {

// The plan with its drops gathered, for the stages that weigh drops up to `stage`: the pieces of
// two stock lengths are pooled and split between the same two again wherever the split does
// better on those stages (each held before the next), and the waste drops gather in one length
// where it does no worse. Every other stage's value stays as it is: the lengths and the pieces
// they cut are the same. A local search (pairwise re-optimisation), so that the exact search
// after it starts near the best plan.
std::vector<Cut> gather_drops(const StagedProblem& problem, std::vector<Cut> cuts, std::size_t stage, const Deadline& deadline);

}  // namespace cutopt
