#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sawplan {

// The remaining lengths of a row of standard lengths, each either a candidate for the
// refinement walk or not, answering in logarithmic time both "which is the first that still
// holds this much?" and "which is the first of the candidates with the least remaining?".
// Every slot starts with the full length and is not a candidate.
class StockIndex {
public:
    StockIndex(std::size_t slots, std::uint32_t full_length);

    std::size_t size() const { return slots_; }
    std::uint32_t remaining(std::size_t slot) const { return nodes_[leaves_ + slot].most; }

    // The first slot whose remaining length is at least `need`; size() when there is none.
    std::size_t first_at_least(std::uint32_t need) const;

    // The first candidate with the least remaining length; size() when there is none.
    std::size_t least_candidate() const;

    void set(std::size_t slot, std::uint32_t remaining, bool candidate);

private:
    static constexpr std::uint32_t no_candidate = UINT32_MAX;

    struct Node {
        std::uint32_t most;   // the largest remaining length below this node
        std::uint32_t least;  // the least remaining length of a candidate below it
    };

    std::size_t slots_;
    std::size_t leaves_ = 1;
    std::vector<Node> nodes_;  // node i covers nodes 2i and 2i+1; leaves start at leaves_
};

}  // namespace sawplan
