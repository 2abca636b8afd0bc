#include "cut.h"

#include <algorithm>
#include <tuple>

namespace cutopt {

std::uint64_t lengths_of(const std::vector<Cut>& cuts) {
    std::uint64_t lengths = 0;
    for (const Cut& cut : cuts) lengths += cut.times;
    return lengths;
}

namespace {

bool same_pattern(const Cut& a, const Cut& b) {
    return a.stock == b.stock && std::ranges::equal(a.pieces, b.pieces, [](const Piece& x, const Piece& y) {
               return x.type == y.type && x.copies == y.copies;
           });
}

bool before(const Cut& a, const Cut& b) {
    if (a.stock != b.stock) return a.stock < b.stock;
    return std::ranges::lexicographical_compare(a.pieces, b.pieces, [](const Piece& x, const Piece& y) {
        return std::tie(x.type, x.copies) < std::tie(y.type, y.copies);
    });
}

}  // namespace

std::vector<Cut> merged(std::vector<Cut> cuts) {
    for (Cut& cut : cuts) std::ranges::sort(cut.pieces, {}, &Piece::type);
    std::erase_if(cuts, [](const Cut& cut) { return cut.times == 0; });
    std::ranges::sort(cuts, before);
    std::vector<Cut> out;
    for (Cut& cut : cuts) {
        if (!out.empty() && same_pattern(out.back(), cut)) {
            out.back().times += cut.times;
        } else {
            out.push_back(std::move(cut));
        }
    }
    return out;
}

}  // namespace cutopt
