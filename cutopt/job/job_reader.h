#pragma once

#include <string>
#include <variant>

#include "job.h"
#include "../options.h"

namespace cutopt {

// Reads the data file with the reader of the program whose file it is: sawplan's for a
// standard-length file, remnant's with --remnants.
std::variant<Job, DataError> read_job(const Options& options);

}  // namespace cutopt
