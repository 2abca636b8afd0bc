#pragma once

#include <cstdint>
#include <vector>

#include "../model/stock_lp.h"
#include "../problem/deadline.h"
#include "../problem/stages.h"

namespace cutopt {

// Best fit for the pieces still wanted: counted kinds first, longest first, as far as they go,
// then the forced pieces left on the kinds to buy, cheapest per capacity first, or, on jobs of
// few pieces and several kinds to buy, a length at a time where the pieces are worth the most
// per cost, whichever plan is better on the first stage.
std::vector<Cut> greedy_start(const StagedProblem& problem, std::vector<std::uint64_t>& demand,
                              std::vector<std::uint64_t> available, const Deadline& deadline);

// The whole part of every pattern's value in the relaxation, taken at once, and the greedy
// start for what is left: how large jobs get plans near their bound.
std::vector<Cut> rounded(const StagedProblem& problem, const StockLp& lp, const Deadline& deadline);

}  // namespace cutopt
