/*
 * Runs one job from start to end: banner, choice of path, opening through the given function,
 * parsing, sorting, placing and report, stopping with status 1 at the first fatal message.
 */
#include "run.h"

#include <variant>

#include "cut_file.h"
#include "plan.h"
#include "report.h"

namespace sawplan {

namespace {

int fatal_message(const Fatal& fatal, std::ostream& out) {
    out << "SAWPLAN-F-" << fatal.text << '\n';
    return 1;
}

}  // namespace

int sawplan_run(std::span<const std::string> arguments, const OpenDataFile& open, std::ostream& out) {
    out << "\nSawplan 1.0\nCuts pieces from standard stock lengths, longest first.\n";
    std::string path = "cuts.dat";
    // Exactly one argument names the file; none or several fall back to cuts.dat.
    if (arguments.size() == 1) {
        path = arguments.front();
        out << "Reading data file \"" << path << "\"\n";
    } else {
        out << "No data file specified.  Defaulting to \"" << path << "\"\n";
    }
    auto file = open(path);
    if (!file) return fatal_message({"NOINPUT : Couldn't open input file \"" + path + "\"\n"}, out);
    auto read = read_cut_file(std::move(*file), path);
    if (const auto* fatal = std::get_if<Fatal>(&read)) return fatal_message(*fatal, out);

    Job& job = std::get<Job>(read);
    // Sorting comes first, as assign_to_lengths expects the pieces longest first.
    sort_pieces(job.pieces);
    const Plan plan = assign_to_lengths(std::move(job.pieces), job.standard_length);
    print_report(plan, out);
    return 0;
}

}  // namespace sawplan
