#pragma once

#include <memory>

#include "deadline.h"

class CbcModel;
class OsiClpSolverInterface;

namespace cutopt {

// CBC on the solver's problem, every column integer, silent, stopping at the deadline: the
// model, ready for a start or a cutoff before branchAndBound().
std::unique_ptr<CbcModel> integer_search(OsiClpSolverInterface& solver, const Deadline& deadline);

}  // namespace cutopt
