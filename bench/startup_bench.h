#pragma once

// Start-up time of a windowed program, as the X server in DISPLAY sees it.

#include <string>
#include <vector>

namespace bench {

// Seconds from the start of the program to the map of its top-level window. The program is
// ended when its window is up. Throws when no window comes within the timeout.
double secondsToMappedWindow(const std::vector<std::string>& argv, double timeoutSeconds = 20);

} // namespace bench
