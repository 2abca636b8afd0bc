#include "job_reader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "byte_source.h"
#include "cut_file.h"
#include "data_file.h"
#include "../remnant/job_reader.h"

namespace cutopt {

namespace {

std::vector<PieceGroup> grouped(const std::map<std::uint64_t, std::uint64_t, std::greater<>>& counts) {
    std::vector<PieceGroup> groups;
    for (const auto& [length, count] : counts) groups.push_back({length, count});
    return groups;
}

// The first line of a reader's message, without its program's prefixes.
std::string first_line(std::string text) {
    for (const std::string prefix : {"BADDATFILE : ", "NOINPUT : "}) {
        if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
    }
    return text.substr(0, text.find('\n'));
}

std::variant<Job, DataError> read_standard(const Options& options) {
    auto file = sawplan::open_data_file(options.file);
    if (!file) return DataError{0, "cannot open the data file"};
    auto read = sawplan::read_cut_file(std::move(*file), options.file);
    if (const auto* fatal = std::get_if<sawplan::Fatal>(&read)) return DataError{fatal->line, first_line(fatal->text)};
    const auto& cut = std::get<sawplan::Job>(read);
    std::map<std::uint64_t, std::uint64_t, std::greater<>> counts;
    for (const auto piece : cut.pieces) ++counts[piece];
    Job job;
    job.kerf = options.kerf;
    job.standard_length = cut.standard_length;
    job.pieces = grouped(counts);
    return job;
}

// Remnant files hold single-precision reals; plans work in the nearest whole thousandths.
std::optional<std::uint64_t> thousandths(float length) {
    const double scaled = std::round(static_cast<double>(length) * 1000.0);
    if (!(scaled >= 0.0 && scaled < 1e15)) return std::nullopt;
    return static_cast<std::uint64_t>(scaled);
}

std::variant<Job, DataError> read_remnants(const Options& options) {
    auto file = remnant::open_file_source(options.file);
    if (!file) return DataError{0, "cannot open the data file"};
    auto read = remnant::read_remnant_file(*file);
    if (const auto* stop = std::get_if<remnant::Stop>(&read)) return DataError{stop->line, first_line(stop->message)};
    const auto& data = std::get<remnant::Job>(read);
    Job job;
    job.remnants = true;
    job.buy = options.buy;
    const auto kerf = thousandths(data.kerf);
    if (!kerf) return DataError{0, "the kerf must be a length of at least 0"};
    job.kerf = *kerf;
    for (const float length : data.remnants) {
        const auto rounded = thousandths(length);
        if (rounded && *rounded > 0) job.remnant_lengths.push_back(*rounded);
    }
    std::map<std::uint64_t, std::uint64_t, std::greater<>> counts;
    for (const auto& type : data.pieces) {
        if (type.count <= 0) continue;
        const auto rounded = thousandths(type.length);
        if (!rounded) return DataError{0, "a piece length must be at least 0"};
        counts[*rounded] += static_cast<std::uint64_t>(type.count);
    }
    job.pieces = grouped(counts);
    return job;
}

}  // namespace

std::variant<Job, DataError> read_job(const Options& options) {
    return options.remnants ? read_remnants(options) : read_standard(options);
}

}  // namespace cutopt
