#pragma once

#include <string>

namespace logic_test {

// Runs the real /bin/bash with -c and the script, standard input empty, and gives what it wrote
// to standard output. Fails the calling test (by exception) when bash cannot be run.
std::string runBash(const std::string& script);

} // namespace logic_test
