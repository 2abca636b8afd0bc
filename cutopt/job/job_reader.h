#pragma once

#include <string>
#include <variant>

#include "job.h"
#include "../options.h"

namespace cutopt {

// Reads the data file with the reader of the program whose file it is: sawplan's for a
// standard-length file, remnant's with --remnants; a CSV job file by its own reader. The job
// carries the options that shape the plan: kerf, trim, keep and lengths to buy.
std::variant<Job, DataError> read_job(const Options& options);

}  // namespace cutopt
