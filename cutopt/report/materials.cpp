#include "materials.h"

#include <map>

namespace cutopt {

namespace {

std::map<std::size_t, std::size_t> inverse(const std::vector<std::size_t>& indexes) {
    std::map<std::size_t, std::size_t> back;
    for (std::size_t i = 0; i < indexes.size(); ++i) back[indexes[i]] = i;
    return back;
}

std::size_t material_of(const PieceRun& run, const Job& job) { return run.name < job.named.size() ? job.named[run.name].material : 0; }

}  // namespace

std::vector<MaterialSection> material_sections(const Plan& plan, const Job& job) {
    std::vector<MaterialSection> sections;
    for (std::size_t m = 0; m < job.materials.size(); ++m) {
        MaterialSection section{job.materials[m], material_job(job, m), {}};
        const auto kinds = inverse(section.part.kinds), names = inverse(section.part.names);
        const auto renamed = [&](PieceRun run) {
            run.name = names.at(run.name);
            return run;
        };
        for (const StockCut& cut : plan.cuts) {
            if (job.stock[cut.kind].material != m) continue;
            StockCut part_cut{kinds.at(cut.kind), cut.times, {}};
            for (const PieceRun& run : cut.pieces) part_cut.pieces.push_back(renamed(run));
            section.plan.cuts.push_back(std::move(part_cut));
        }
        for (const PieceRun& run : plan.unplaced) {
            if (material_of(run, job) == m) section.plan.unplaced.push_back(renamed(run));
        }
        for (const Objective& objective : plan.objectives) {
            if (objective.material == m) section.plan.objectives.push_back(objective);
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

}  // namespace cutopt
