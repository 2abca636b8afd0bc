#pragma once

#include <ostream>
#include <string>

#include "job.h"
#include "options.h"
#include "plan.h"

namespace cutopt {

const char* kind_name(StockKind kind);

// An objective's value or bound as printed: a length with three decimals, or a count.
std::string objective_figure(const Objective& objective, std::uint64_t value);

// The cutting list for the saw: identical stock lengths grouped, the unplaced pieces, and
// every objective with its bound.
void write_text(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

// One record per piece cut (and per piece left unplaced), with its stock length.
void write_csv(const Plan& plan, std::ostream& out);

// The whole plan as one JSON object.
void write_json(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

// A cutting diagram: every stock length a bar to scale, every piece labelled with its length.
void write_svg(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

void write_plan(Format format, const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

}  // namespace cutopt
