#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "run.h"

int main(int argc, char** argv) {
    // A write past the file-size limit then fails with an error the run reports, instead of
    // killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = cutopt::cutopt_run(arguments, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    std::cout.flush();
    return status;
}
