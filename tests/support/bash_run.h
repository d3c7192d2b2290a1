#pragma once

#include <string>
#include <sys/types.h>

// The tests' own way to run real /bin/bash, with nothing of the program's child-process
// component in it: what bash does here is the reference that the program is held against.

namespace test_support {

struct BashResult {
    std::string output;
    int status = -1; // as waitpid gives it
};

// Runs the real /bin/bash with -c and the script, standard input empty, and gives what it wrote
// to standard output (and standard error too, when asked). Throws when bash cannot be run.
BashResult runBash(const std::string& script, bool withStandardError = false);

// Everything that can be read from the descriptor until its end; it stays open. Throws when a
// read fails.
std::string readToEnd(int fd);

// Reaps the given child and gives its raw wait status. Throws when it cannot be reaped.
int waitStatus(pid_t pid);

} // namespace test_support
