#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "../problem/deadline.h"
#include "linear_program.h"
#include "pattern_rows.h"

namespace cutopt {

// A pattern of a master: the kind of stock it cuts and its pieces.
struct PatternColumn {
    std::size_t kind = 0;
    std::vector<Piece> pieces;
};

// A pattern as a key that two equal patterns share, whatever the order of their pieces.
using PatternKey = std::pair<std::size_t, std::vector<std::pair<std::size_t, std::uint64_t>>>;
PatternKey pattern_key(std::size_t kind, std::span<const Piece> pieces);

// A pattern to add to a master, at its cost and with a most copies of its own.
struct NewPattern {
    NewPattern(std::size_t of_kind, std::span<const Piece> its_pieces, double its_cost = 0.0,
               double its_upper = LinearProgram::infinity)
        : kind(of_kind), pieces(its_pieces), cost(its_cost), upper(its_upper) {}

    std::size_t kind;
    std::span<const Piece> pieces;
    double cost;
    double upper;
    SparseVector own_rows;  // its entries on the formulation's own rows
};

// The one relaxation over patterns every formulation of the solver builds on (the master problem
// of column generation, with patterns as its columns): CLP over the rows of
// a program over patterns (items, counted kinds, held stages; model/pattern_rows.h), one column a
// pattern and every pattern once, and beside them the columns and rows a formulation needs of its
// own (pieces left uncut, pieces cut down, flows on branched arcs). The formulations differ in how
// they price new patterns and which bound they read from the duals, never in the model.
class Master {
public:
    explicit Master(PatternRows rows);

    const PatternRows& rows() const { return rows_; }
    void set_item(std::size_t type, double least, double most);
    void set_count(std::size_t kind, std::uint64_t count);
    // Holds the side row from here on, over the patterns so far and every one added later.
    void hold(SideRow side);

    // Adds the pattern unless it is a column already: whether it went in.
    bool add(const NewPattern& pattern);
    // Adds the patterns that are not columns yet, at no cost and in one call: the library copies
    // its arrays on every call, and a plan may bring a hundred thousand patterns, whose pieces
    // are moved in. How many went in.
    std::size_t add(std::vector<PatternColumn> batch);
    bool knows(std::size_t kind, std::span<const Piece> pieces) const { return known_.contains(pattern_key(kind, pieces)); }
    std::size_t patterns() const { return patterns_.size(); }
    const PatternColumn& pattern(std::size_t p) const { return patterns_[p]; }
    const std::vector<PatternColumn>& columns() const { return patterns_; }
    void set_cost(std::size_t pattern, double cost) { model_.set_cost(pattern_columns_[pattern], cost); }
    void set_upper(std::size_t pattern, double upper) { model_.set_column_upper(pattern_columns_[pattern], upper); }

    // Columns and rows of the formulation's own: their index in the model. A row's entries are
    // over the model's columns, of which a pattern's is `column(pattern)`.
    std::size_t add_columns(std::span<const SparseVector> columns, std::span<const double> costs);
    void set_column_upper(std::size_t column, double upper) { model_.set_column_upper(column, upper); }
    std::size_t add_row(const SparseVector& entries, double lower, double upper) { return model_.add_row(entries, lower, upper); }
    void set_row_bounds(std::size_t row, double lower, double upper) { model_.set_row_bounds(row, lower, upper); }
    std::size_t column(std::size_t pattern) const { return pattern_columns_[pattern]; }

    bool solve(LinearProgram::Method method, const Deadline& deadline) { return model_.solve(method, deadline); }
    double objective() const { return model_.objective(); }
    std::span<const double> duals() const { return model_.duals(); }
    // The value of every pattern in the last solve.
    std::vector<double> values() const;

private:
    // The pattern's column, unless it is one already.
    std::optional<SparseVector> column_of_new(std::size_t kind, std::span<const Piece> pieces);

    PatternRows rows_;
    LinearProgram model_;
    std::vector<PatternColumn> patterns_;
    std::vector<std::size_t> pattern_columns_;  // of each pattern, in the model
    std::set<PatternKey> known_;
};

}  // namespace cutopt
