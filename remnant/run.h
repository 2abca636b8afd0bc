#pragma once

#include <ostream>

#include "byte_source.h"

namespace remnant {

struct Outcome {
    int exit_status = 0;
    int tones = 0;  // alarm tones to sound before a fatal exit
};

// Everything the program prints for one data file, from the title to the waste totals or
// to the message of a fatal stop. A null file stands for a data file that could not be opened.
Outcome remnant_run(ByteSource* file, std::ostream& out);

}  // namespace remnant
