#pragma once

// Start-up time and idle memory of a windowed program, its window seen from the X server in
// DISPLAY and its memory from /proc.

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace bench {

struct StartUp {
    double seconds = 0;       // from the start of the program to the map of its window
    double idleMegabytes = 0; // its peak resident memory once the window has stood for a while
};

// Watches the X server in DISPLAY for the windows of the programs it starts. One connection
// serves all starts: an X server that loses its last client resets itself and refuses
// connections meanwhile, so a start right after the last one ended could not connect.
class StartUpClock {
  public:
    StartUpClock(); // throws when the display cannot be opened
    // Starts the program, waits for its top-level window and then for it to settle, and ends
    // it. Throws when no window comes within the timeout.
    StartUp startUp(const std::vector<std::string>& argv, double timeoutSeconds = 20);

  private:
    struct Closer {
        void operator()(Display* display) const;
    };
    std::unique_ptr<Display, Closer> display_;
};

} // namespace bench
