/*
 * Drives one run in a fixed order: title, reading the job, summary, feasibility checks, piece
 * table, plan, unplaced pieces and cutting list. The first Stop prints its message and yields exit
 * status 1 with its tone count; a complete run yields 0.
 */
#include "run.h"

#include <variant>

#include "job_reader.h"
#include "plan.h"
#include "report.h"

namespace remnant {

namespace {

Outcome stop(const Stop& reason, std::ostream& out) {
    out << reason.message;
    return {1, reason.tones};
}

}  // namespace

Outcome remnant_run(ByteSource* file, std::ostream& out) {
    out << "REMNANT CUTTING LIST\n\n";
    // Failing to open asks for two tones; every other stop reached here carries one.
    if (file == nullptr) return stop({std::string("FAILED TO OPEN DATA FILE: ") + data_file_name, 2}, out);
    auto read = read_remnant_file(*file);
    if (const auto* reason = std::get_if<Stop>(&read)) return stop(*reason, out);
    const Job& job = std::get<Job>(read);

    print_summary(job, out);
    if (const auto reason = check_feasible(job, out)) return stop(*reason, out);
    print_piece_table(job, out);
    const Plan plan = assign_pieces(expand_pieces(job), load_records(job));
    print_unplaced(job, plan, out);
    print_cutting_list(job, plan, out);
    return {0, 0};
}

}  // namespace remnant
