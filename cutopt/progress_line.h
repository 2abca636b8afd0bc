#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

#include "solve/problem/progress.h"

namespace cutopt {

// One line on a terminal that shows where a long run stands: after its first second, rewritten in
// place a few times a second with the objective worked on, the best plan, the bound and the time
// left; erased when the line is destroyed, so that nothing of it stays in the terminal.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    ProgressLine(const Progress& progress, std::ostream& terminal, Clock::time_point end, int decimals);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    void show();

    const Progress& progress_;
    std::ostream& terminal_;
    const Clock::time_point end_;
    const int decimals_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool shown_ = false;
    std::thread thread_;  // last: it starts once every other member is set
};

}  // namespace cutopt
