#include "run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <variant>

#include "job/job_reader.h"
#include "options.h"
#include "output_file.h"
#include "progress_line.h"
#include "utf8.h"
#include "report/report.h"
#include "plan/engine.h"

namespace cutopt {

namespace {

// The data file as messages and reports name it; "-" is standard input.
std::string shown_name(const Options& options) { return options.file == "-" ? "standard input" : options.file; }

// "cutopt: FILE:LINE: ", or without the line when none is to blame.
std::string where(const Options& options, std::size_t line) {
    std::string text = "cutopt: ";
    text.append(shown_name(options));
    if (line > 0) text.append(":").append(std::to_string(line));
    return text.append(": ");
}

// A message on standard error: what comes from a data file or a name given to the run is shown
// with its control characters as '?', so that none reaches the terminal.
void tell(std::ostream& err, const std::string& message) { err << printable(message) << '\n'; }

int data_error(const Options& options, const DataError& error, std::ostream& err) {
    tell(err, where(options, error.line) + error.message);
    return 1;
}

// Writes the plan to standard output or to every output file, each in its own format, all from
// the one plan. A write that fails is an error, never a success; it leaves its file as it was and
// does not keep the others from being written.
int write(const Options& options, const Plan& plan, const Job& job, std::ostream& out, std::ostream& err) {
    if (options.outputs.empty()) {
        write_plan(options.format, plan, job, shown_name(options), out);
        if (out.flush()) return 0;
        err << "cutopt: standard output: cannot write: " << std::strerror(errno) << '\n';
        return 1;
    }
    int status = 0;
    for (const std::string& output : options.outputs) {
        const Format format = output_format(options, output);
        const auto plan_into = [&](std::ostream& file) { write_plan(format, plan, job, shown_name(options), file); };
        std::optional<std::string> failed;
        // A standard stream is written as the program's own, so that its offset moves on.
        const std::optional<int> stream = open_stream(output);
        if (stream == 1 || stream == 2) {
            std::ostream& own = *stream == 1 ? out : err;
            plan_into(own);
            if (!own.flush()) failed = std::strerror(errno);
        } else {
            failed = stream ? write_to_stream(*stream, plan_into) : write_whole_file(output, plan_into);
        }
        if (!failed) continue;
        tell(err, "cutopt: " + output + ": cannot write: " + *failed);
        status = 1;
    }
    return status;
}

// Why no stock length of the job holds any of its pieces (of their material), when none does:
// there is none, the trim or the kerf takes it, or, most often, pieces in millimetres meet stock
// in metres.
std::optional<std::string> nothing_fits(const Job& job) {
    const bool any_piece = std::ranges::any_of(job.named, [](const NamedPieces& n) { return n.count > 0 && n.length > 0; });
    const auto fits_one = [&](const auto& fits) {
        return std::ranges::any_of(job.named, [&](const NamedPieces& n) {
            return n.count > 0 && n.length > 0 &&
                   std::ranges::any_of(job.stock, [&](const StockKind& k) { return k.material == n.material && fits(k, n.length); });
        });
    };
    if (!any_piece || fits_one([&](const StockKind& k, std::uint64_t length) { return can_hold(k, job, length + job.kerf); })) {
        return std::nullopt;
    }
    const std::string none = "no stock length holds any piece: ";
    if (std::ranges::none_of(job.stock, [](const StockKind& k) { return k.available.value_or(1) > 0; })) {
        return none + "there is no stock (every count is 0)";
    }
    if (fits_one([](const StockKind& k, std::uint64_t length) { return k.available.value_or(1) > 0 && length <= k.length; })) {
        return none + "the trim and the kerf leave too little of every one";
    }
    return none + "check the units";
}

// What the reading let pass and what the plan leaves over, on standard error: the exit status and
// the report stay as they are.
void warn(const Options& options, const Job& job, const Plan& plan, std::ostream& err) {
    for (const Warning& warning : job.warnings) tell(err, where(options, warning.line) + "warning: " + warning.message);
    if (job.more_warnings > 0) tell(err, where(options, 0) + "warning: " + std::to_string(job.more_warnings) + " more like these");
    if (const auto why = nothing_fits(job)) tell(err, where(options, 0) + "warning: " + *why);
    std::uint64_t unplaced = 0;
    for (const PieceRun& run : plan.unplaced) unplaced += run.count;
    if (unplaced > 0) tell(err, where(options, 0) + "warning: " + std::to_string(unplaced) + " piece(s) not placed");
}

// Reading, planning and writing; the time limit counts from the start of the run.
int plan_file(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    const auto start = std::chrono::steady_clock::now();
    const auto read = read_job(options);
    if (const auto* error = std::get_if<DataError>(&read)) return data_error(options, *error, err);
    const Job& job = std::get<Job>(read);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Naming the pieces and summing up each name come after the plan, in time that grows with
    // the names: a few microseconds each are held back for them.
    const double naming = 3e-6 * static_cast<double>(job.named.size());
    Progress progress;
    std::optional<ProgressLine> line;
    if (terminal) {
        const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(std::min(options.time_limit, 1e9)));
        line.emplace(progress, err, end, job.decimals);
    }
    const Plan plan = make_plan(job, planning_deadline(options.time_limit - naming, spent), &progress);
    line.reset();
    warn(options, job, plan, err);
    return write(options, plan, job, out, err);
}

}  // namespace

int cutopt_run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err, bool terminal) {
    const auto parsed = parse_options(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        tell(err, "cutopt: " + usage->message);
        err << "Try 'cutopt --help' for more information.\n";
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << usage_text;
        return 0;
    }
    if (options.version) {
        out << "cutopt 1.0\n";
        return 0;
    }
    for (auto output = options.outputs.begin(); output != options.outputs.end(); ++output) {
        std::string problem;
        if (options.file != "-" && same_file(*output, options.file)) problem = " is the data file";
        // One file by two names (a link, "./", a hard link) would be written twice, the last
        // format winning.
        const auto named = [&](const std::string& earlier) { return same_file(earlier, *output); };
        if (std::any_of(options.outputs.begin(), output, named)) problem = " is given twice";
        if (problem.empty()) continue;
        tell(err, "cutopt: the output file " + *output + problem);
        err << "Try 'cutopt --help' for more information.\n";
        return 2;
    }
    try {
        return plan_file(options, out, err, terminal);
    } catch (const std::bad_alloc&) {
        tell(err, where(options, 0) + "the job does not fit in memory");
        return 1;
    }
}

}  // namespace cutopt
