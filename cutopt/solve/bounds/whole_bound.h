#pragma once

#include <cstdint>
#include <optional>

#include "../pricing/load_knapsack.h"

namespace cutopt {

// Sums and products that report when they leave 128 bits, so that no bound wraps around.
struct Checked {
    Worth value = 0;
    bool overflowed = false;

    static Checked product(Worth a, Worth b) {
        Checked out;
        out.overflowed = __builtin_mul_overflow(a, b, &out.value);
        return out;
    }
    void add(const Checked& term) {
        overflowed = overflowed || term.overflowed || __builtin_add_overflow(value, term.value, &value);
    }
    void add(Worth term) { add(Checked{term, false}); }
};

// The one inequality every bound and every proof of the solver rests on: weak duality of a
// relaxation over patterns, in whole numbers. At any whole-number prices (its duals, in units of
// price_unit), every plan costs at least what the rows promise (each row's price times the bound
// of its row it leans on) plus, for every kind of stock, the lengths of it a plan can use times
// the most negative reduced cost of its patterns (a cost less the worth of its pieces at the
// prices). A proof that no plan exists is the same sum above 0 where every pattern costs nothing
// and a stock length can be used only as often as there are of it. Nothing where a sum would pass
// 128 bits.
class WholeBound {
public:
    void row(Worth price, Worth bound) { sum_.add(Checked::product(price, bound)); }
    void kind(Worth lengths, Worth reduced_cost) {
        if (reduced_cost < 0) sum_.add(Checked::product(lengths, reduced_cost));
    }
    void add(const Checked& term) { sum_.add(term); }
    std::optional<Worth> total() const { return sum_.overflowed ? std::nullopt : std::optional(sum_.value); }

private:
    Checked sum_;
};

}  // namespace cutopt
