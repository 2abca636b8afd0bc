#pragma once

#include <span>
#include <vector>

#include "../problem/cut.h"

namespace cutopt {

// A column or row of a linear or integer program, held sparsely.
struct SparseVector {
    std::vector<int> indices;
    std::vector<double> values;

    void add(std::size_t index, double value) {
        indices.push_back(static_cast<int>(index));
        values.push_back(value);
    }
};

// A pattern's column over rows numbered by item type: its copies of each, and nothing more yet.
inline SparseVector column_of(std::span<const Piece> pieces) {
    SparseVector column;
    for (const Piece& piece : pieces) column.add(piece.type, static_cast<double>(piece.copies));
    return column;
}

}  // namespace cutopt
