/*
 * Runs sawplan on the arguments after the program name with files from disk; running out of memory
 * prints a fatal message, and a failed output write makes the status 1.
 */
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    int status = 1;
    try {
        status = sawplan::sawplan_run(arguments, sawplan::open_data_file, std::cout);
    } catch (const std::bad_alloc&) {
        std::cout << "SAWPLAN-F-NOMEMORY : Not enough memory for this job.\n";
    }
    std::cout.flush();
    return std::cout ? status : 1;
}
