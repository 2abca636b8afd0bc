#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

namespace cutopt {

// Where a search must stop: an amount of work, and the clock. Work is counted in units the
// searches spend as they go (a cell of a knapsack table, a node of a search, a simplex
// iteration), about `work_per_second` of them a second on an ordinary machine of today. The
// work decides what each step searches, so that a job gets the same plan however busy the machine
// (operations research calls it a deterministic time limit); the clock only cuts a search short
// where the machine is slower than that.
//
// A part of a deadline shares its count of work: what one step spends is gone for the steps after.
class Deadline {
public:
    static constexpr double work_per_second = 4e8;

    // Any number of seconds is taken: none, negative or not a number as none, and a great many
    // as a billion (about thirty years), which the clock can still count.
    explicit Deadline(double seconds) : Deadline(seconds, work_per_second * clamped(seconds)) {}
    Deadline(double seconds, double work)
        : spent_(std::make_shared<std::uint64_t>(0)),
          work_end_(static_cast<std::uint64_t>(std::clamp(std::isnan(work) ? 0.0 : work, 0.0, 1.8e19))),
          end_(std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(clamped(seconds)))) {}

    // Counts `work` done, then whether the search must stop.
    bool passed(std::uint64_t work = 1) const {
        spend(work);
        return *spent_ >= work_end_ || std::chrono::steady_clock::now() >= end_;
    }
    void spend(std::uint64_t work) const { *spent_ = std::min(*spent_, UINT64_MAX - work) + work; }

    // The given fraction of the work and of the time left, for one step: the rest stays for the
    // steps after it, and what the step does not need goes back to them.
    Deadline part(double fraction) const {
        Deadline share = *this;
        fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
        share.work_end_ = *spent_ + static_cast<std::uint64_t>(fraction * static_cast<double>(work_left()));
        share.end_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(fraction * seconds_left()));
        return share;
    }

    std::uint64_t work_left() const { return work_end_ - std::min(work_end_, *spent_); }
    double seconds_left() const {
        return std::max(0.0, std::chrono::duration<double>(end_ - std::chrono::steady_clock::now()).count());
    }

private:
    static double clamped(double seconds) { return std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 1e9); }

    std::shared_ptr<std::uint64_t> spent_;
    std::uint64_t work_end_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace cutopt
