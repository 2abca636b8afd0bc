#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>

namespace cutopt {

class Deadline {
public:
    // Any number of seconds is taken: none, negative or not a number as none, and a great many
    // as a billion (about thirty years), which the clock can still count.
    explicit Deadline(double seconds)
        : end_(std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                   std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 1e9)))) {}
    bool passed() const { return std::chrono::steady_clock::now() >= end_; }
    double seconds_left() const {
        return std::max(0.0, std::chrono::duration<double>(end_ - std::chrono::steady_clock::now()).count());
    }

private:
    std::chrono::steady_clock::time_point end_;
};

}  // namespace cutopt
