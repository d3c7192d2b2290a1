#pragma once

#include <string>

namespace test_support {

struct BashResult {
    std::string output;
    int status = -1; // as waitpid gives it
};

// Runs the real /bin/bash with -c and the script, standard input empty, and gives what it wrote
// to standard output (and standard error too, when asked). Throws when bash cannot be run.
BashResult runBash(const std::string& script, bool withStandardError = false);

} // namespace test_support
