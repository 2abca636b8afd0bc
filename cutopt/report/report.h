#pragma once

#include <ostream>
#include <string>

#include "../job/job.h"
#include "../options.h"
#include "../plan/plan.h"

namespace cutopt {

const char* source_name(Source source);

// An objective's value or bound as printed: a length with the decimals given, or a count.
std::string objective_figure(const Objective& objective, std::uint64_t value, int decimals = 3);

// Pieces of a cut as "2 x rail 30.000 + 12.500": runs of one piece counted, in the runs' order.
std::string runs_text(const std::vector<PieceRun>& runs, const Job& job, const char* separator);

// The job in one line: the file, the stock (remnants in hand, lengths to buy with their prices),
// the kerf, the trim and the length kept.
std::string job_summary(const Job& job, const std::string& file);

// A stock kind as printed: its length, and where it comes from when the job has more than one.
std::string stock_label(const StockKind& kind, const Job& job);

// The cutting list for the saw: every pattern once with how many stock lengths are cut so, the
// pieces left over, and every objective with its bound.
void write_text(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

// One record per piece cut (and per piece left over), with its stock length, written as it goes.
void write_csv(const Plan& plan, const Job& job, std::ostream& out);

// The whole plan as one JSON object, every pattern once with its count.
void write_json(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

// A cutting diagram: every pattern a bar to scale, with how many stock lengths are cut so.
void write_svg(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

// A shop sheet to print: the objectives, the purchase and the rack left whole, then every pattern
// as a bar to the scale of its own stock length, with a tick box per length cut so, its pieces and
// where each starts from the left end. One self-contained file; pages break between patterns.
void write_html(const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

void write_plan(Format format, const Plan& plan, const Job& job, const std::string& file, std::ostream& out);

}  // namespace cutopt
