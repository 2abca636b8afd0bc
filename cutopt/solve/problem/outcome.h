#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "cut.h"

namespace cutopt {

// What every search over plans ends with: a plan it found, proof that there is none to find (no
// plan as asked among those it searched: infeasible, in operations research's word), or a stop
// before either, out of work or at the deadline; and, where it proves one, a bound on the best
// value, in the stage's whole units.
struct Outcome {
    enum class Status { found, infeasible, stopped };

    Status status = Status::stopped;
    std::vector<Cut> plan;  // the plan found; empty otherwise
    std::optional<std::uint64_t> bound;

    static Outcome found_plan(std::vector<Cut> plan) { return {Status::found, std::move(plan), std::nullopt}; }
    static Outcome none() { return {Status::infeasible, {}, std::nullopt}; }

    bool found() const { return status == Status::found; }
    bool infeasible() const { return status == Status::infeasible; }
    bool stopped() const { return status == Status::stopped; }
    // Whether the bound proves a plan of this value the best.
    bool proves(std::uint64_t value) const { return bound == value; }
};

// What a relaxation makes of a node of a search, or of a count vector: no plan within it
// (refuted), no refutation (open: the node may hold a plan), or no verdict in the work it had.
enum class Verdict { refuted, open, stopped };

}  // namespace cutopt
