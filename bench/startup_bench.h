#pragma once

// Start-up time and idle memory of a windowed program, its window seen from the X server in
// DISPLAY and its memory from /proc.

#include <string>
#include <vector>

namespace bench {

struct StartUp {
    double seconds = 0;       // from the start of the program to the map of its window
    double idleMegabytes = 0; // its peak resident memory once the window has stood for a while
};

// Starts the program, waits for its top-level window and then for it to settle, and ends it.
// Throws when no window comes within the timeout.
StartUp startUp(const std::vector<std::string>& argv, double timeoutSeconds = 20);

} // namespace bench
