#include "progress_line.h"

#include <cmath>
#include <string>

#include "report/units.h"

namespace cutopt {

namespace {

constexpr auto quiet_for = std::chrono::seconds(1);
constexpr auto every = std::chrono::milliseconds(250);

std::string figure(const Progress::Objective& objective, std::uint64_t value, int decimals) {
    return objective.is_length ? units(value, decimals) : std::to_string(value);
}

}  // namespace

ProgressLine::ProgressLine(const Progress& progress, std::ostream& terminal, Clock::time_point end, int decimals)
    : progress_(progress), terminal_(terminal), end_(end), decimals_(decimals), thread_([this] { show(); }) {}

ProgressLine::~ProgressLine() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (shown_) terminal_ << "\r\x1b[K" << std::flush;
}

void ProgressLine::show() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, quiet_for, [this] { return stopping_; })) return;
    do {
        const Progress::Snapshot now = progress_.snapshot();
        if (now.objective.name.empty()) continue;
        const double left = std::chrono::duration<double>(end_ - Clock::now()).count();
        terminal_ << "\rcutopt: " << now.objective.name << ' ' << figure(now.objective, now.value, decimals_) << ", bound "
                  << figure(now.objective, now.bound, decimals_) << ", " << std::max(0L, std::lround(left)) << " s left\x1b[K"
                  << std::flush;
        shown_ = true;
    } while (!wake_.wait_for(lock, every, [this] { return stopping_; }));
}

}  // namespace cutopt
