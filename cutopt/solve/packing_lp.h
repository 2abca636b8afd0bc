#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "deadline.h"
#include "model/linear_program.h"
#include "tight_patterns.h"
#include "bounds/prices.h"

namespace cutopt {

// The linear relaxation of "cut exactly these demands from at most so many stock lengths with
// these patterns", solved by column generation over a pool of patterns in CLP. It either
// refutes the plan with prices or finds a fractional one, whose pattern values guide a search.
class PackingLp {
public:
    PackingLp(const PatternPool& pool, std::size_t types);
    ~PackingLp();
    PackingLp(const PackingLp&) = delete;
    PackingLp& operator=(const PackingLp&) = delete;

    struct Outcome {
        enum class Kind { refuted, packable, stopped } kind = Kind::stopped;
        Prices refutation;                                  // when refuted
        std::vector<std::pair<std::size_t, double>> uses;  // when packable: pool index, value
    };

    Outcome solve(const std::vector<std::size_t>& usable, const std::vector<std::uint64_t>& demand,
                  std::uint64_t lengths, const Deadline& deadline);

private:
    void add_column(std::size_t pattern);
    Outcome packable() const;

    const PatternPool& pool_;
    std::size_t types_;
    LinearProgram model_;
    std::vector<std::size_t> columns_;  // the pool index of each pattern column
    std::vector<char> in_model_;        // by pool index
    std::vector<char> usable_;          // by pool index, for the current solve
};

}  // namespace cutopt
