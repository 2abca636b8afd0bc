#pragma once

#include <cstddef>
#include <vector>

#include "job.h"

namespace cutopt {

// One material of a job as a job of its own: the stock and the pieces of that material, with
// where each came from in the whole job. Everything else (kerf, trim, offcuts kept) is the whole
// job's.
struct MaterialJob {
    Job job;
    std::vector<std::size_t> kinds;  // the whole job's stock kind of each of this job's
    std::vector<std::size_t> names;  // the whole job's named pieces of each of this job's
};

MaterialJob material_job(const Job& job, std::size_t material);

}  // namespace cutopt
