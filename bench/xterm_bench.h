#pragma once

// What a terminal costs that shows a command: the yardstick for watching a download.

#include <string>
#include <vector>

namespace bench {

// CPU seconds that xterm's own process spends from the start of the command it runs (`xterm -e
// command...`) to its own end; the command's CPU time is not counted.
double xtermCpuSeconds(const std::vector<std::string>& command, double timeoutSeconds = 120);

} // namespace bench
