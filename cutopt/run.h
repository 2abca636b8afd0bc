#pragma once

#include <ostream>
#include <span>
#include <string>

namespace cutopt {

// The whole command: options, data file, plan, output. Returns the exit status: 0 a plan was
// printed, 1 a data file error, 2 a usage error. With `terminal`, standard error is a terminal
// and a long run shows where it stands there.
int cutopt_run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err, bool terminal = false);

}  // namespace cutopt
