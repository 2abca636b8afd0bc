#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace cutopt {

// Where the search stands, for a caller that shows it while the engine works: the objective being
// worked on, the best plan's value on it and the bound. The engine writes it from its thread; any
// other thread may read it.
class Progress {
public:
    struct Objective {
        std::string name;
        bool is_length = false;
    };

    struct Snapshot {
        Objective objective;  // no name until the search starts on one
        std::uint64_t value = 0;
        std::uint64_t bound = 0;
    };

    // The objectives in the order they are worked on.
    void objectives(std::vector<Objective> objectives) {
        const std::lock_guard lock(mutex_);
        objectives_ = std::move(objectives);
    }

    // The search is on the objective `stage`, with this best value and bound.
    void at(std::size_t stage, std::uint64_t value, std::uint64_t bound) {
        const std::lock_guard lock(mutex_);
        if (stage < objectives_.size()) now_ = {objectives_[stage], value, bound};
    }

    Snapshot snapshot() const {
        const std::lock_guard lock(mutex_);
        return now_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Objective> objectives_;
    Snapshot now_;
};

}  // namespace cutopt
