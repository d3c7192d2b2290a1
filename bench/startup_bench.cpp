#include "bench/startup_bench.h"

#include "bench/clocks.h"
#include "bench/spawned.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <poll.h>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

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

} // namespace

void StartUpClock::Closer::operator()(Display* display) const {
    XCloseDisplay(display);
}

StartUpClock::StartUpClock() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        throw std::runtime_error("cannot open the X display");
    }
    // Without a window manager, top-level windows are children of the root window: their map
    // shows up among the root's substructure events.
    XSelectInput(display_.get(), DefaultRootWindow(display_.get()), SubstructureNotifyMask);
}

StartUp StartUpClock::startUp(const std::vector<std::string>& argv, double timeoutSeconds) {
    Display* display = display_.get();
    XSync(display, True); // drops what earlier starts left queued
    const double start = monotonicSeconds();
    const Spawned program(argv);
    const double deadline = start + timeoutSeconds;
    XEvent event{};
    while (nextEvent(display, event, deadline)) {
        if (isWindowOf(display, event, program.pid())) {
            const double seconds = monotonicSeconds() - start;
            // Drawing the window and what a toolkit does just after start-up are part of idle.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto peak = peakMegabytesOfProcess(program.pid());
            if (!peak || program.ended()) {
                throw std::runtime_error(argv.at(0) + " ended while its window stood");
            }
            return {seconds, *peak};
        }
    }
    throw std::runtime_error("no window of " + argv.at(0) + " was mapped");
}

} // namespace bench
