#pragma once

#include <cstdint>
#include <vector>

#include "../model/master.h"
#include "../problem/deadline.h"
#include "../problem/outcome.h"
#include "../problem/stages.h"

namespace cutopt {

// Whether a plan made of these patterns alone (any number of copies of each) is better than
// `value` on the stage, cutting every forced item in full and no item past its count, no counted
// kind past its count, with every held stage at its value or better. Worked out in whole numbers
// by trying every multiset of the patterns that keeps within the counts and can still get there,
// so its "infeasible" is a proof that needs no floating-point arithmetic (with `value` its
// bound); found with the better plan (each cut one stock length); stopped once it has tried
// `most_work` patterns, or at the deadline when one is given.
Outcome better_plan_over(const StagedProblem& problem, const std::vector<PatternColumn>& patterns, std::size_t stage,
                         const std::vector<Held>& held, std::uint64_t value, std::uint64_t most_work,
                         const Deadline* deadline = nullptr);

}  // namespace cutopt
