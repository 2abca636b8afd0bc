#pragma once

#include <cstdint>
#include <string>

namespace cutopt {

// Thousandths as a decimal with three places: 12345 is "12.345".
std::string units(std::uint64_t thousandths);

}  // namespace cutopt
