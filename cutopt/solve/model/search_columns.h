#pragma once

#include <cstdint>
#include <vector>

#include "../problem/deadline.h"
#include "../problem/outcome.h"
#include "../problem/stages.h"
#include "stock_lp.h"

namespace cutopt {


// CBC over the given patterns: the best plan for the stage with the held stages at their values,
// from the start plan (price and branch: the columns are generated first, then searched).
Outcome search_columns(const StagedProblem& problem, const std::vector<PatternColumn>& columns,
                                std::size_t stage, const std::vector<std::pair<std::size_t, std::uint64_t>>& held,
                                const std::vector<Cut>& start, const Deadline& deadline,
                                std::optional<int> stall_nodes = std::nullopt);

}  // namespace cutopt
