#pragma once

#include <limits>
#include <memory>
#include <span>

#include "../problem/deadline.h"
#include "sparse_vector.h"

class ClpSimplex;

namespace cutopt {

// A minimisation over columns from 0 up, grown and changed between solves, each solve starting
// from the basis the last one left: the relaxations of the solver are all of this shape, and only
// this unit knows the library that solves them.
class LinearProgram {
public:
    static constexpr double infinity = std::numeric_limits<double>::max();
    enum class Method { primal, dual };

    // Rows without bounds until they are given.
    explicit LinearProgram(std::size_t rows);
    ~LinearProgram();
    LinearProgram(const LinearProgram&) = delete;
    LinearProgram& operator=(const LinearProgram&) = delete;

    std::size_t row_count() const;
    std::size_t column_count() const;

    // The index of the row or column added.
    std::size_t add_row(const SparseVector& entries, double lower, double upper);  // entries over columns
    std::size_t add_column(const SparseVector& column, double cost, double upper = infinity);
    // Many columns at once: the library grows its arrays on every call.
    void add_columns(std::span<const SparseVector> columns, std::span<const double> costs);
    void set_row_bounds(std::size_t row, double lower, double upper);
    void set_column_upper(std::size_t column, double upper);
    void set_cost(std::size_t column, double cost);

    // Whether an optimum was reached before the deadline. The primal suits a program whose columns
    // were added since the last solve, the dual one whose bounds changed.
    bool solve(Method method, const Deadline& deadline);
    double objective() const;
    std::span<const double> duals() const;   // one a row
    std::span<const double> values() const;  // one a column

private:
    std::unique_ptr<ClpSimplex> model_;
};

}  // namespace cutopt
