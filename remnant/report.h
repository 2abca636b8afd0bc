#pragma once

#include <optional>
#include <ostream>

#include "job.h"
#include "plan.h"

namespace remnant {

// The kerf, the remnants with their count and total, and the required total.
void print_summary(const Job& job, std::ostream& out);

// The three checks that end the run, and the warning about the smallest piece.
std::optional<Stop> check_feasible(const Job& job, std::ostream& out);

// The counts and lengths of the piece types.
void print_piece_table(const Job& job, std::ostream& out);

// One line per piece the plan could not place.
void print_unplaced(const Job& job, const Plan& plan, std::ostream& out);

// The cutting list per remnant, the warning about unplaced pieces and the waste totals.
void print_cutting_list(const Job& job, const Plan& plan, std::ostream& out);

}  // namespace remnant
