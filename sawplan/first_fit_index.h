#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sawplan {

// The remaining lengths of a row of standard lengths, answering "which is the first that
// still holds this much?" in logarithmic time. Every slot starts with the full length.
class FirstFitIndex {
public:
    FirstFitIndex(std::size_t slots, std::uint32_t full_length);

    // The first slot whose remaining length is at least `need`; size() when there is none.
    std::size_t first_at_least(std::uint32_t need) const;
    void set(std::size_t slot, std::uint32_t remaining);
    std::size_t size() const { return slots_; }

private:
    std::size_t slots_;
    std::size_t leaves_ = 1;
    std::vector<std::uint32_t> max_;  // a heap-ordered tree: node i covers nodes 2i and 2i+1
};

}  // namespace sawplan
