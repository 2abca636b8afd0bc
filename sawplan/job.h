#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sawplan {

// A cut data file: the standard length and every piece, in thousandths of a unit.
struct Job {
    std::uint32_t standard_length = 0;
    std::vector<std::uint32_t> pieces;  // one entry per physical piece, in file order
};

// The text of a fatal message, printed behind "SAWPLAN-F-".
struct Fatal {
    std::string text;
    std::size_t line = 0;  // the data file's line it concerns; 0 for none
};

}  // namespace sawplan
