#include "job_reader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "byte_source.h"
#include "csv_header.h"
#include "csv_job_reader.h"
#include "first_line.h"
#include "cut_file.h"
#include "data_file.h"
#include "../remnant/job_reader.h"

namespace cutopt {

namespace {

using Counts = std::map<std::uint64_t, std::uint64_t, std::greater<>>;

// Lengths below 2^32 thousandths and piece totals below 2^62 keep every sum the planner forms
// within 64 bits.
constexpr std::uint64_t length_limit = std::uint64_t{1} << 32;
constexpr std::uint64_t total_limit = std::uint64_t{1} << 62;

std::vector<PieceGroup> grouped(const Counts& counts) {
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

// A length to buy is to be had in every material the job names.
void add_buys(const Options& options, Job& job) {
    for (std::size_t material = 0; material < std::max<std::size_t>(1, job.materials.size()); ++material) {
        for (const Buy& buy : options.buys) {
            job.stock.push_back({Source::bought, buy.length, std::nullopt, buy.price.value_or(buy.length), buy.price.has_value(), material});
        }
    }
}

// Pieces and their kerf, added up over the whole job, must stay within what the planner sums.
std::optional<DataError> too_long_in_all(const Job& job) {
    std::uint64_t total = 0;
    for (const PieceGroup& group : job.pieces) {
        const std::uint64_t size = group.length + job.kerf;
        if (size > 0 && group.count > (total_limit - total) / size) {
            return DataError{0, "the pieces are too long in all to plan (2^62 thousandths at most)"};
        }
        total += size * group.count;
    }
    return std::nullopt;
}

// So must every sum of the stock a plan may cut: the counted stock's length in all, and what the
// lengths bought may cost and measure, at most a length for every piece.
std::optional<DataError> too_much_in_all(const Job& job) {
    __extension__ using Wide = unsigned __int128;
    Wide counted = 0, pieces = 0, dearest = 0;
    for (const PieceGroup& group : job.pieces) pieces += group.count;
    for (const StockKind& kind : job.stock) {
        if (kind.available) counted += Wide{*kind.available} * kind.length;
        else dearest = std::max({dearest, Wide{kind.price}, Wide{kind.length}});
    }
    if (counted < total_limit && pieces * dearest < total_limit) return std::nullopt;
    return DataError{0, "the stock is too long or too dear in all to plan (2^62 thousandths at most)"};
}

std::variant<Job, DataError> read_standard(const Options& options, sawplan::ReadChunk file) {
    Counts counts;
    Job job;
    // With lengths to buy, a piece longer than the standard length may still fit one of them.
    auto read = sawplan::read_cut_lines(
        std::move(file), options.file,
        [&counts](std::uint32_t count, std::uint32_t length) {
            if (count > 0) counts[length] += count;
        },
        !options.buys.empty(), [&job](std::size_t line, const std::string& message) { add_warning(job, {line, message}); });
    if (const auto* fatal = std::get_if<sawplan::Fatal>(&read)) return DataError{fatal->line, first_line(fatal->text)};
    job.kerf = options.kerf;
    const std::uint64_t standard = std::get<std::uint32_t>(read);
    job.stock.push_back({Source::standard, standard, std::nullopt, standard, false});
    job.pieces = grouped(counts);
    return job;
}

// Remnant files hold single-precision reals; plans work in the nearest whole thousandths.
std::optional<std::uint64_t> thousandths(float length) {
    const double scaled = std::round(static_cast<double>(length) * 1000.0);
    if (!(scaled >= 0.0 && scaled < static_cast<double>(length_limit))) return std::nullopt;
    return static_cast<std::uint64_t>(scaled);
}

const char* const length_range = "must be at least 0 and below 4294967.296";

std::variant<Job, DataError> read_remnants(const std::string& path) {
    auto file = remnant::open_file_source(path);
    if (!file) return DataError{0, "cannot open the data file"};
    auto read = remnant::read_remnant_file(*file);
    if (const auto* stop = std::get_if<remnant::Stop>(&read)) return DataError{stop->line, first_line(stop->message)};
    const auto& data = std::get<remnant::Job>(read);
    Job job;
    job.remnants = true;
    const auto kerf = thousandths(data.kerf);
    if (!kerf) return DataError{data.kerf_line, std::string("the kerf ") + length_range};
    job.kerf = *kerf;
    Counts remnants;
    for (std::size_t r = 0; r < data.remnants.size(); ++r) {
        const auto rounded = thousandths(data.remnants[r]);
        if (!rounded) return DataError{data.remnant_lines[r], std::string("a remnant length ") + length_range};
        if (*rounded > 0) ++remnants[*rounded];
    }
    for (const auto& [length, count] : remnants) job.stock.push_back({Source::remnant, length, count, 0, false});
    Counts pieces;
    for (const auto& type : data.pieces) {
        if (type.count <= 0) continue;
        const auto rounded = thousandths(type.length);
        if (!rounded) return DataError{type.line, std::string("a piece length ") + length_range};
        pieces[*rounded] += static_cast<std::uint64_t>(type.count);
    }
    job.pieces = grouped(pieces);
    return job;
}

std::variant<Job, DataError> read_csv(const Options& options, const sawplan::ReadChunk& file) {
    auto read = read_csv_job(file);
    if (auto* job = std::get_if<Job>(&read)) job->kerf = options.kerf;
    return read;
}

// What the options add to every job, whatever its file: the lengths to buy after the file's
// stock, the trim and the offcuts kept.
std::variant<Job, DataError> finished(std::variant<Job, DataError> read, const Options& options) {
    auto* job = std::get_if<Job>(&read);
    if (!job) return read;
    add_buys(options, *job);
    job->trim = options.trim;
    job->keep = options.keep;
    if (!job->csv) {
        job->named.reserve(job->pieces.size());
        for (const PieceGroup& group : job->pieces) job->named.push_back({group.length, group.count});
    }
    if (auto error = too_long_in_all(*job)) return *error;
    if (auto error = too_much_in_all(*job)) return *error;
    job->decimals = decimals_needed(*job);
    return read;
}

std::variant<Job, DataError> read_file(const Options& options) {
    if (options.remnants) return read_remnants(options.file);
    auto file = sawplan::open_data_file(options.file);
    if (!file) return DataError{0, "cannot open the data file"};
    return is_csv_job(options.file) ? read_csv(options, *file) : read_standard(options, std::move(*file));
}

// Standard input holds a remnant file with --remnants; else a CSV job when its first row is a
// CSV job's header, and a standard-length file when it is not.
std::variant<Job, DataError> read_standard_input(const Options& options) {
    if (options.remnants) return read_remnants("/dev/stdin");
    auto input = sawplan::open_data_file("/dev/stdin");
    auto peeked = input ? peek_first_line(std::move(*input)) : std::nullopt;
    if (!peeked) return DataError{0, "cannot read standard input"};
    if (std::holds_alternative<CsvLayout>(read_csv_header(peeked->line))) return read_csv(options, peeked->read);
    return read_standard(options, std::move(peeked->read));
}

}  // namespace

std::variant<Job, DataError> read_job(const Options& options) {
    return finished(options.file == "-" ? read_standard_input(options) : read_file(options), options);
}

}  // namespace cutopt
