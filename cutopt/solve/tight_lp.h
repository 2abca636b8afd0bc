#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "items.h"
#include "deadline.h"
#include "model/linear_program.h"
#include "model/load_knapsack.h"

namespace cutopt {

// The linear relaxation of "cut exactly these demands from at most so many stock lengths, none
// wasting more than the slack", over every such pattern: column generation in CLP, priced by a
// knapsack over exact loads. Unlike the relaxation over a listed pool, it needs no list of the
// patterns, which on hard jobs runs to tens of millions. It either refutes the plan with prices,
// checked in whole numbers, or finds a fractional one to guide a search.
class TightLp {
public:
    TightLp(const std::vector<ItemType>& items, std::uint64_t capacity);
    ~TightLp();
    TightLp(const TightLp&) = delete;
    TightLp& operator=(const TightLp&) = delete;

    // A pattern to start from, such as one of an earlier relaxation; one wasting more than the
    // slack of a solve just sits out that solve.
    void add_pattern(std::span<const Piece> pieces);

    struct Outcome {
        enum class Kind { refuted, packable, stopped } kind = Kind::stopped;
        std::vector<std::pair<std::size_t, double>> uses;  // when packable: pattern, value
    };

    Outcome solve(const std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack,
                  const Deadline& deadline);

    std::span<const Piece> pieces(std::size_t pattern) const { return patterns_[pattern]; }

private:
    bool refuted(const std::vector<std::uint64_t>& demand, std::uint64_t lengths, std::uint64_t slack) const;
    bool add_priced(const std::vector<std::uint64_t>& demand, std::uint64_t slack);
    Outcome packable() const;

    std::vector<std::uint64_t> sizes_;
    std::uint64_t capacity_;
    LinearProgram model_;
    std::vector<std::vector<Piece>> patterns_;
    std::vector<std::uint64_t> loads_;
    std::set<std::vector<std::uint64_t>> known_;  // each pattern as its types and copies in turn
    LoadKnapsack<double> pricing_;
};

}  // namespace cutopt
