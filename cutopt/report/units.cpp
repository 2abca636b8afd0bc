#include "units.h"

namespace cutopt {

std::string units(std::uint64_t thousandths) {
    std::string fraction = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction;
}

}  // namespace cutopt
