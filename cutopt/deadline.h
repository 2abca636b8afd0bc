/*
 * A fixed end point on the steady clock, set once from a span in seconds, which a search can poll
 * to stop or to share out the time left.
 */
#pragma once

#include <chrono>

namespace cutopt {

class Deadline {
public:
    explicit Deadline(double seconds)
        : end_(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(seconds))) {}
    bool passed() const { return std::chrono::steady_clock::now() >= end_; }
    // This turns negative once the end has passed; it is not clamped at zero.
    double seconds_left() const {
        return std::chrono::duration<double>(end_ - std::chrono::steady_clock::now()).count();
    }

private:
    std::chrono::steady_clock::time_point end_;
};

}  // namespace cutopt
