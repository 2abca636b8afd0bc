#include "linear_program.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include <coin/ClpSimplex.hpp>

namespace cutopt {

namespace {

int index(std::size_t i) { return static_cast<int>(i); }

}  // namespace

LinearProgram::LinearProgram(std::size_t rows) : model_(std::make_unique<ClpSimplex>()) {
    model_->setLogLevel(0);
    model_->resize(index(rows), 0);
    for (std::size_t row = 0; row < rows; ++row) model_->setRowBounds(index(row), -COIN_DBL_MAX, COIN_DBL_MAX);
}

LinearProgram::~LinearProgram() = default;

std::size_t LinearProgram::row_count() const { return static_cast<std::size_t>(model_->numberRows()); }
std::size_t LinearProgram::column_count() const { return static_cast<std::size_t>(model_->numberColumns()); }

std::size_t LinearProgram::add_row(const SparseVector& entries, double lower, double upper) {
    model_->addRow(index(entries.indices.size()), entries.indices.data(), entries.values.data(), lower, upper);
    return row_count() - 1;
}

std::size_t LinearProgram::add_column(const SparseVector& column, double cost, double upper) {
    model_->addColumn(index(column.indices.size()), column.indices.data(), column.values.data(), 0.0, upper, cost);
    return column_count() - 1;
}

void LinearProgram::add_columns(std::span<const SparseVector> columns, std::span<const double> costs) {
    std::vector<int> starts{0}, rows;
    std::vector<double> values;
    for (const SparseVector& column : columns) {
        rows.insert(rows.end(), column.indices.begin(), column.indices.end());
        values.insert(values.end(), column.values.begin(), column.values.end());
        starts.push_back(index(rows.size()));
    }
    const std::vector<double> lower(columns.size(), 0.0), upper(columns.size(), COIN_DBL_MAX);
    model_->addColumns(index(columns.size()), lower.data(), upper.data(), costs.data(), starts.data(), rows.data(),
                       values.data());
}

void LinearProgram::set_row_bounds(std::size_t row, double lower, double upper) {
    model_->setRowBounds(index(row), lower, upper);
}

void LinearProgram::set_column_upper(std::size_t column, double upper) { model_->setColumnUpper(index(column), upper); }

void LinearProgram::set_cost(std::size_t column, double cost) { model_->setObjectiveCoefficient(index(column), cost); }

bool LinearProgram::solve(Method method, const Deadline& deadline) {
    // The library reads a limit of 0 as none, and counts processor time in one limit and the
    // clock in the other: both are set, to at least a hundredth of a second.
    const double seconds = std::max(0.01, deadline.seconds_left());
    model_->setMaximumSeconds(seconds);
    model_->setMaximumWallSeconds(seconds);
    // Each iteration counts as work over the rows and columns; the iterations the work left
    // allows are the library's own limit, so that it stops alike on any machine.
    const std::uint64_t per_iteration = row_count() + column_count() + 1;
    model_->setMaximumIterations(static_cast<int>(std::min<std::uint64_t>(deadline.work_left() / per_iteration + 1, INT_MAX)));
    if (method == Method::primal) {
        model_->primal();
    } else {
        model_->dual();
    }
    deadline.spend(static_cast<std::uint64_t>(std::max(0, model_->numberIterations())) * per_iteration);
    return model_->status() == 0;
}

double LinearProgram::objective() const { return model_->objectiveValue(); }

std::span<const double> LinearProgram::duals() const { return {model_->dualRowSolution(), row_count()}; }

std::span<const double> LinearProgram::values() const { return {model_->primalColumnSolution(), column_count()}; }

}  // namespace cutopt
