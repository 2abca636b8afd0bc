/*
 * Colours the terminal, prints the report for REMNANT.DAT on standard output, and on a fatal stop
 * exits through the alarm.
 */
#include <iostream>

#include "alarm.h"
#include "byte_source.h"
#include "console.h"
#include "job_reader.h"
#include "run.h"

int main() {
    remnant::set_up_console();
    auto file = remnant::open_file_source(remnant::data_file_name);
    const remnant::Outcome outcome = remnant::remnant_run(file.get(), std::cout);
    // The file is closed first because fatal_stop ends the process without returning.
    file.reset();
    if (outcome.exit_status != 0) remnant::fatal_stop(outcome.tones);
    std::cout.flush();
    return 0;
}
