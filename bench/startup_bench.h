#pragma once

// Start-up time and idle memory of a windowed program, its window and its drawing seen from the
// X server in DISPLAY and its memory from /proc.

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace bench {

struct StartUp {
    double mappedSeconds = 0; // from the start of the program to the map of its window
    // From the start of the program to the end of its first complete drawing: the last drawing
    // into the window before it held still.
    double drawnSeconds = 0;
    double idleMegabytes = 0; // its peak resident memory once the window has held still
};

// Watches the X server in DISPLAY for the windows of the programs it starts and for what they
// draw. One connection serves all starts: an X server that loses its last client resets itself
// and refuses connections meanwhile, so a start right after the last one ended could not
// connect.
class StartUpClock {
  public:
    StartUpClock(); // throws when the display cannot be opened or cannot report drawing
    // Starts the program, waits for its top-level window, for its drawing and then for the
    // window to hold still, and ends it. Throws when no window comes, or comes undrawn, within
    // the timeout.
    StartUp startUp(const std::vector<std::string>& argv, double timeoutSeconds = 20);

  private:
    struct Closer {
        void operator()(Display* display) const;
    };
    std::unique_ptr<Display, Closer> display_;
    int damageEvent_ = 0;      // the number of the X damage extension's notify event
    unsigned long damage_ = 0; // what is drawn anywhere on the screen
};

} // namespace bench
