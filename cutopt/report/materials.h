#pragma once

#include <string>
#include <vector>

#include "../job/job.h"
#include "../job/material_job.h"
#include "../plan/plan.h"

namespace cutopt {

// A job of several materials is shown material by material: each material's part of the job and
// of the plan, as a job and a plan of their own.
struct MaterialSection {
    std::string material;
    MaterialJob part;
    Plan plan;
};

std::vector<MaterialSection> material_sections(const Plan& plan, const Job& job);

}  // namespace cutopt
