#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "../problem/deadline.h"
#include "sparse_vector.h"

namespace cutopt {

// A minimisation over whole-number columns, kept column by column: the one shape every integer
// search of the solver takes, so that only one unit knows the library that searches it.
struct IntegerProgram {
    static constexpr double infinity = std::numeric_limits<double>::max();

    std::vector<double> row_lower, row_upper;
    std::vector<int> starts{0}, rows;
    std::vector<double> elements, cost, column_upper;
    // A plan to start from, one value a column, and a value the search need not go above.
    std::optional<std::vector<double>> start;
    double cutoff = infinity;
    // A search that finds no better solution and raises its bound by less than `bound_step` in
    // this many nodes stops: past that point it rarely finds more, and other methods wait on it.
    std::optional<int> stall_nodes;
    double bound_step = 1.0;

    std::size_t row_count() const { return row_lower.size(); }
    std::size_t column_count() const { return cost.size(); }
    void add_row(double lower, double upper) {
        row_lower.push_back(lower);
        row_upper.push_back(upper);
    }
    void add_column(const SparseVector& column, double column_cost, double upper = infinity) {
        rows.insert(rows.end(), column.indices.begin(), column.indices.end());
        elements.insert(elements.end(), column.values.begin(), column.values.end());
        starts.push_back(static_cast<int>(rows.size()));
        cost.push_back(column_cost);
        column_upper.push_back(upper);
    }
};

struct IntegerSolution {
    std::vector<double> values;  // empty when no solution was found
    double objective = 0.0;
    double bound = 0.0;          // no solution is below it
    bool finished = false;       // the search ended by itself, not at the deadline
    bool optimal = false;
    bool infeasible = false;     // proven to have no solution
};

// Branch and cut over the program until it is decided or the deadline passes.
IntegerSolution search_integer(const IntegerProgram& program, const Deadline& deadline);

}  // namespace cutopt
