#include "pattern_program.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <coin/CbcEventHandler.hpp>
#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/OsiClpSolverInterface.hpp>

namespace cutopt {

namespace {

void load(const PatternProgram& program, OsiClpSolverInterface& solver) {
    // A kind's row is at most its count; CBC is told too that no plan uses a kind less than never,
    // which its preprocessing reads: without it, racks with lengths to buy took up to half as long
    // again, where the relaxations are best without (their duals then lean on the count alone).
    std::vector<double> row_lower = program.rows.lower();
    const std::vector<double> row_upper = program.rows.upper();
    for (std::size_t kind = 0; kind < program.rows.counts.size(); ++kind) {
        if (program.rows.counts[kind]) row_lower[program.rows.kind_row(kind)] = 0.0;
    }
    std::vector<int> lengths;
    for (std::size_t c = 0; c < program.column_count(); ++c) lengths.push_back(program.starts[c + 1] - program.starts[c]);
    const CoinPackedMatrix matrix(true, static_cast<int>(row_lower.size()), static_cast<int>(program.column_count()),
                                  static_cast<CoinBigIndex>(program.elements.size()), program.elements.data(),
                                  program.entry_rows.data(), program.starts.data(), lengths.data());
    solver.loadProblem(matrix, nullptr, program.column_upper.data(), program.cost.data(), row_lower.data(), row_upper.data());
    for (int c = 0; c < solver.getNumCols(); ++c) solver.setInteger(c);
    solver.messageHandler()->setLogLevel(0);
}

// Stops the search once it has done the work it was given (each simplex iteration counts the
// rows and columns it works over, each node the matrix once more), which it counts alike on any
// machine. With `nodes`, it also stops after that many nodes with no better solution and a bound
// raised by less than `step`, or as many nodes as it took to find the last better solution, if
// more: a search that found one late may find the next as late.
class WorkStop : public CbcEventHandler {
public:
    WorkStop(std::uint64_t work, std::optional<int> nodes, double step, double per_iteration, double per_node)
        : work_(static_cast<double>(work)), nodes_(nodes), step_(step), per_iteration_(per_iteration), per_node_(per_node) {}
    CbcEventHandler* clone() const override { return new WorkStop(*this); }

    CbcAction event(CbcEvent which) override {
        if (which != node) return noAction;
        const CbcModel& model = *getModel();
        if (work_done(model) >= work_) return stop;
        return nodes_ && stalled(model) ? stop : noAction;
    }

    double work_done(const CbcModel& model) const {
        return per_iteration_ * model.getIterationCount() + per_node_ * model.getNodeCount();
    }

private:
    bool stalled(const CbcModel& model) {
        const int at = model.getNodeCount();
        if (!started_) {
            started_ = true;
            bound_ = model.getBestPossibleObjValue();
        }
        if (model.getObjValue() < best_ - 1e-9) {
            best_ = model.getObjValue();
            since_ = at;
            allowed_ = std::max(*nodes_, at);
        }
        if (at - since_ < allowed_) return false;
        if (const double bound = model.getBestPossibleObjValue(); bound >= bound_ + step_) {
            bound_ = bound;
            since_ = at;
            return false;
        }
        return true;
    }

    double work_;
    std::optional<int> nodes_;
    double step_;
    double per_iteration_, per_node_;
    int allowed_ = nodes_.value_or(0);
    double best_ = PatternProgram::infinity;
    double bound_ = -PatternProgram::infinity;
    int since_ = 0;
    bool started_ = false;
};

}  // namespace

void PatternProgram::add_pattern(std::size_t kind, std::span<const Piece> pieces, double column_cost) {
    const SparseVector column = rows.column(kind, pieces);
    entry_rows.insert(entry_rows.end(), column.indices.begin(), column.indices.end());
    elements.insert(elements.end(), column.values.begin(), column.values.end());
    starts.push_back(static_cast<int>(entry_rows.size()));
    cost.push_back(column_cost);
    column_upper.push_back(rows.most_copies(kind));
}

IntegerSolution search_patterns(const PatternProgram& program, const Deadline& deadline) {
    OsiClpSolverInterface solver;
    load(program, solver);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    // CBC reads a limit of 0 as none: the least it is given is a hundredth of a second. It counts
    // processor time unless told otherwise; on a busy machine that runs past the deadline.
    model.setUseElapsedTime(true);
    model.setMaximumSeconds(std::max(0.01, deadline.seconds_left()));
    if (program.cutoff < PatternProgram::infinity) model.setCutoff(program.cutoff);
    if (program.start) {
        double value = 0.0;
        for (std::size_t c = 0; c < program.column_count(); ++c) value += program.cost[c] * (*program.start)[c];
        model.setBestSolution(program.start->data(), static_cast<int>(program.column_count()), value, true);
    }
    const double rows = static_cast<double>(program.rows.lower().size());
    const double columns = static_cast<double>(program.column_count());
    const WorkStop work(deadline.work_left(), program.stall_nodes, program.bound_step, rows + columns,
                        static_cast<double>(program.elements.size()) + rows + columns);
    model.passInEventHandler(&work);
    model.branchAndBound();
    const auto* handler = dynamic_cast<const WorkStop*>(model.getEventHandler());
    deadline.spend(static_cast<std::uint64_t>((handler ? *handler : work).work_done(model)));
    IntegerSolution solution;
    solution.finished = model.status() == 0;
    solution.optimal = model.isProvenOptimal();
    solution.infeasible = model.isProvenInfeasible();
    solution.bound = model.getBestPossibleObjValue();
    if (model.bestSolution() != nullptr) {
        solution.values.assign(model.bestSolution(), model.bestSolution() + program.column_count());
        solution.objective = model.getObjValue();
    }
    return solution;
}

}  // namespace cutopt
