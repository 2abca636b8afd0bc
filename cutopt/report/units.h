#pragma once

#include <cstdint>
#include <string>

namespace cutopt {

// Thousandths as a decimal with three places, "12.345", or with fewer where the value needs no
// more: 12300 is "12.3" with one, 12000 is "12" with none.
std::string units(std::uint64_t thousandths, int decimals = 3);

}  // namespace cutopt
