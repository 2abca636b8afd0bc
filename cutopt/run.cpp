#include "run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <variant>

#include "job/job_reader.h"
#include "options.h"
#include "report/report.h"
#include "solve/engine.h"

namespace cutopt {

int cutopt_run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    const auto parsed = parse_options(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "cutopt: " << usage->message << "\nTry 'cutopt --help' for more information.\n";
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
    const auto read = read_job(options);
    if (const auto* error = std::get_if<DataError>(&read)) {
        err << "cutopt: " << options.file;
        if (error->line > 0) err << ':' << error->line;
        err << ": " << error->message << '\n';
        return 1;
    }
    const Job& job = std::get<Job>(read);
    const Plan plan = make_plan(job, options.time_limit);
    if (options.output.empty()) {
        write_plan(options.format, plan, job, options.file, out);
        return out ? 0 : 1;
    }
    std::ofstream file(options.output, std::ios::binary);
    if (file) write_plan(options.format, plan, job, options.file, file);
    if (!file.flush()) {
        err << "cutopt: " << options.output << ": cannot write: " << std::strerror(errno) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace cutopt
