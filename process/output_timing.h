#pragma once

// How a run's output is read and shown: every latency, budget, size of a read and priority on
// the event loop, in one place. It lives in process/ because the reader, which must not depend
// on GTK, uses it as much as the widget layer's output feed does; so priorities are written
// with GLib's constants, and the feed checks the redraw priority against GDK's.
//
// The display policy, as two latencies: output is shown at most one frame after it arrives
// while the area keeps up, and the area takes output, and follows it to the end, at most once
// a frame. A frame shows at most frameWork of output, less when an event of the window system
// comes meanwhile, then leaves the rest for the next one, so that input is answered in between
// however fast output comes; a redraw that is due goes before the next frame, so that what
// input changed shows before more output goes in. A line being redrawn in place that is longer
// than the area's line bound (a progress bar drawn for a screen of tens of kilobytes) shows at
// most every wideLineInterval, since each showing lays out all of it again, and at once when
// the output has ended.

#include <chrono>
#include <cstddef>
#include <glib.h>

namespace process::output_timing {

// Priorities on the loop, smaller first: redraw, then a frame of output, then reading.
// GDK's redraw priority (GDK_PRIORITY_REDRAW), which the window's drawing runs at.
inline constexpr int redrawPriority = G_PRIORITY_HIGH_IDLE + 20;
// Frames go after a redraw that is due, so that what input changed is drawn before more output.
inline constexpr int framePriority = redrawPriority + 1;
// Reading waits for redraws and frames, never for the layout of lines scrolled past.
inline constexpr int readPriority = redrawPriority + 2;

// Output is shown at most this long after it arrives, and the area takes it at most this often.
inline constexpr std::chrono::microseconds frame{16'667};
// A frame stops taking output after this much of its time, leaving the rest for the next frame.
inline constexpr std::chrono::microseconds frameWork{8'000};
// A frame takes output in pieces of at most this, so that it stops soon after its work time.
inline constexpr std::size_t pieceBytes = 16u << 10;
// A current line wider than the area's line bound is shown again at most this often.
inline constexpr std::chrono::milliseconds wideLineInterval{100};

// One read of the child's output takes at most this.
inline constexpr int readSize = 64 << 10;
// One wake of the loop reads at most this many times, so that it answers input in between.
inline constexpr int readsPerWake = 8;
// A first read of less than this while the child runs is a trickle: the watch rests for a while.
inline constexpr int trickleBytes = 4 << 10;
// A trickle gathers in the pipe this long before the watch resumes.
inline constexpr std::chrono::milliseconds trickleWait{4};
// A trickle is gathered only where the pipe holds this much: it cannot fill in trickleWait.
inline constexpr std::size_t gatherRoom = 256 << 10;
// Without a descriptor for the child's end, its end is looked for this often.
inline constexpr std::chrono::milliseconds endLookedForEvery{100};
// After the child ended, reading stops once this long has passed without a byte.
inline constexpr std::chrono::milliseconds quiet{300};
// After the child ended, reading stops at the latest this long after the end.
inline constexpr std::chrono::milliseconds longest{5000};

} // namespace process::output_timing
