#include "cbc_search.h"

#include <algorithm>

#include <coin/CbcModel.hpp>
#include <coin/OsiClpSolverInterface.hpp>

namespace cutopt {

std::unique_ptr<CbcModel> integer_search(OsiClpSolverInterface& solver, const Deadline& deadline) {
    for (int c = 0; c < solver.getNumCols(); ++c) solver.setInteger(c);
    solver.messageHandler()->setLogLevel(0);
    auto model = std::make_unique<CbcModel>(solver);
    model->setLogLevel(0);
    model->messageHandler()->setLogLevel(0);
    // CBC reads a limit of 0 as none: the least it is given is a hundredth of a second. It counts
    // processor time unless told otherwise; on a busy machine that runs past the deadline.
    model->setUseElapsedTime(true);
    model->setMaximumSeconds(std::max(0.01, deadline.seconds_left()));
    return model;
}

}  // namespace cutopt
