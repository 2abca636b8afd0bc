#pragma once

#include <variant>

#include "job.h"
#include "data_file.h"

namespace cutopt {

// Reads a CSV job file: a header row "kind,name,count,length,price", then a row per piece type
// (piece, its name, how many, the length) and per stock kind (stock, no name, how many or
// "unlimited", the length, and the price of one). Counted stock is the rack, placed as much
// as it holds; unlimited stock is bought. Every row that cannot be read is an error naming its
// line. The kerf, trim and keep lengths and any lengths to buy come from the options, later.
std::variant<Job, DataError> read_csv_job(const sawplan::ReadChunk& read);

}  // namespace cutopt
