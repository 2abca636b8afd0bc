#pragma once

#include <cstdint>
#include <vector>

#include "../problem/deadline.h"
#include "../problem/stages.h"

namespace cutopt {

// Counted stock lengths cut for the pieces still wanted: the longest kinds first, each filled as
// far as its count and the pieces go. The demands and the counts left are lowered by what the cuts
// use.
std::vector<Cut> fill_counted(const StagedProblem& problem, std::vector<std::uint64_t>& demand,
                              std::vector<std::uint64_t>& available, const Deadline& deadline);

// The plan with every piece it leaves over that still fits somewhere placed: first in the room its
// cuts leave (a cut's stock lengths split where only some of them take more), then on counted stock
// lengths not yet cut. Nothing is taken away, so the plan places more piece length and buys the same.
std::vector<Cut> with_leftovers_placed(const StagedProblem& problem, std::vector<Cut> cuts, const Deadline& deadline);

}  // namespace cutopt
