#pragma once

#include "process/child_process.h"

#include <chrono>
#include <functional>
#include <glib.h>
#include <string_view>

namespace process {

// Reads a child's output on the event loop of this thread (GLib's default main context) as soon
// as it comes, so that the child never waits for a full pipe, and hands it to a sink. Nothing
// here polls: the loop sleeps until the pipe has bytes or hangs up, or the child ends.
//
// Each wake reads at most `readsPerWake` reads of `readSize` bytes, so that the loop answers
// input in between however fast the child writes. A wake that finds less than `trickleBytes`
// waiting stops the watch for `trickleWait`: a child that writes a few bytes at a time (axel's
// progress comes in pieces of 5 bytes) would otherwise wake the loop, and its poll and reads,
// for each piece. This is done only where the pipe holds at least `gatherRoom`: a child then
// has to write 64 MB a second to fill it meanwhile, and one that fast has written more than a
// trickle by the time the loop wakes. Once the child has ended, everything it
// wrote itself is in the pipe, which holds at most pipeCapacity() bytes; more can only come
// from processes it left running. So the reading then stops at the end of output, after
// `quiet` without a byte, after the pipe's capacity and one read, or `longest` after the child
// ended, whichever comes first: a background process that trickles would keep it going for
// minutes.
class OutputReader {
  public:
    static constexpr int readSize = 64 << 10;
    static constexpr int readsPerWake = 8;
    static constexpr std::chrono::milliseconds quiet{300};
    static constexpr std::chrono::milliseconds longest{5000};
    static constexpr int trickleBytes = 4 << 10;
    static constexpr std::chrono::milliseconds trickleWait{4};
    static constexpr std::size_t gatherRoom = 256 << 10;

    using Sink = std::function<void(std::string_view bytes)>;
    // Starts reading at once, at the loop's `priority`; `changed` is called when done() becomes
    // true. Both run from the loop; `sink` must not run the loop itself, which would not read
    // this pipe meanwhile, and `changed` may.
    OutputReader(ChildProcess& child, int priority, Sink sink, std::function<void()> changed);
    ~OutputReader();
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // The child has ended and its output has been read to one of the ends above.
    bool done() const { return done_; }

  private:
    static gboolean onOutput(gint fd, GIOCondition condition, gpointer reader);
    static gboolean onEnd(gint fd, GIOCondition condition, gpointer reader);
    static gboolean onTimer(gpointer reader);
    static gboolean onResume(gpointer reader);
    void readWhatWaits();
    void childEnded();
    void finish();
    void armQuiet();
    void watchOutput();
    void pause();
    void resume();

    ChildProcess& child_;
    int priority_;
    Sink sink_;
    std::function<void()> changed_;
    GSource* output_ = nullptr;
    GSource* end_ = nullptr;
    GSource* quiet_ = nullptr;
    GSource* longest_ = nullptr;
    GSource* resume_ = nullptr; // while a trickle waits to gather in the pipe
    bool ended_ = false;        // the child has ended
    bool pipeEnded_ = false;    // every writer has closed the pipe
    bool done_ = false;
    bool gathers_ = false; // the pipe has the room to gather a trickle
    std::size_t left_ = 0; // bytes the reading may still take once the child has ended
};

} // namespace process
