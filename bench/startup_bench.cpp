#include "bench/startup_bench.h"

#include "bench/clocks.h"
#include "bench/spawned.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <optional>
#include <poll.h>
#include <stdexcept>

namespace bench {

namespace {

// A window has held still once nothing has been drawn into it for this long. A toolkit draws
// a new window in one burst of a few milliseconds; nothing on the window blinks, since without
// a window manager no window has the keyboard focus.
constexpr double stillSeconds = 0.3;

// The process that made the window, as the toolkit records it; -1 when it says nothing.
long pidOfWindow(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32) {
        pid = *reinterpret_cast<long*>(data);
    }
    if (data) {
        XFree(data);
    }
    return pid;
}

// Waits for the next event, or until the deadline; false when the time ran out.
bool nextEvent(Display* display, XEvent& event, double deadline) {
    while (!XPending(display)) {
        const double left = deadline - monotonicSeconds();
        if (left <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left * 1000) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

bool isWindowOf(Display* display, const XEvent& event, pid_t pid) {
    return event.type == MapNotify && !event.xmap.override_redirect &&
           pidOfWindow(display, event.xmap.window) == pid;
}

// Where a top-level window stands on the screen.
struct Area {
    int left = 0, top = 0, width = 0, height = 0;
    bool meets(const XRectangle& drawn) const {
        return drawn.x < left + width && left < drawn.x + drawn.width && drawn.y < top + height &&
               top < drawn.y + drawn.height;
    }
};

Area areaOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        throw std::runtime_error("the mapped window went at once");
    }
    // Without a window manager a top-level window is the root's child: its place is the root's.
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

} // namespace

void StartUpClock::Closer::operator()(Display* display) const {
    XCloseDisplay(display);
}

StartUpClock::StartUpClock() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        throw std::runtime_error("cannot open the X display");
    }
    Display* display = display_.get();
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &damageEvent_, &errorBase)) {
        throw std::runtime_error("the X server cannot report drawing (no DAMAGE extension)");
    }
    damageEvent_ += XDamageNotify;
    const Window root = DefaultRootWindow(display);
    // Without a window manager, top-level windows are children of the root window: their map
    // shows up among the root's substructure events, and whatever they draw among the root's
    // damage, one event for each drawing.
    XSelectInput(display, root, SubstructureNotifyMask);
    damage_ = XDamageCreate(display, root, XDamageReportRawRectangles);
}

StartUp StartUpClock::startUp(const std::vector<std::string>& argv, double timeoutSeconds) {
    Display* display = display_.get();
    XDamageSubtract(display, damage_, None, None); // the reports need no region kept
    XSync(display, True);                          // drops what earlier starts left queued
    const double start = monotonicSeconds();
    const Spawned program(argv);
    const double deadline = start + timeoutSeconds;
    std::optional<Area> window;
    StartUp startUp;
    double lastDrawn = 0;
    for (;;) {
        // Once the window is drawn, the wait for the next event ends when it has held still.
        const double until =
            lastDrawn > 0 ? std::min(deadline, lastDrawn + stillSeconds) : deadline;
        XEvent event{};
        if (!nextEvent(display, event, until)) {
            break;
        }
        const double now = monotonicSeconds();
        if (!window && isWindowOf(display, event, program.pid())) {
            window = areaOf(display, event.xmap.window);
            startUp.mappedSeconds = now - start;
        } else if (window && event.type == damageEvent_ &&
                   window->meets(reinterpret_cast<const XDamageNotifyEvent&>(event).area)) {
            lastDrawn = now;
        }
    }
    if (!window) {
        throw std::runtime_error("no window of " + argv.at(0) + " was mapped");
    }
    if (lastDrawn == 0) {
        throw std::runtime_error("the window of " + argv.at(0) + " was never drawn");
    }
    if (monotonicSeconds() - lastDrawn < stillSeconds) {
        throw std::runtime_error("the window of " + argv.at(0) + " never held still");
    }
    startUp.drawnSeconds = lastDrawn - start;
    const auto peak = peakMegabytesOfProcess(program.pid());
    if (!peak || program.ended()) {
        throw std::runtime_error(argv.at(0) + " ended while its window stood");
    }
    startUp.idleMegabytes = *peak;
    return startUp;
}

} // namespace bench
