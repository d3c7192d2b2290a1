#pragma once

#include "process/child_process.h"
#include "process/loop_source.h"
#include "process/output_sink.h"
#include "process/output_timing.h"

#include <cstddef>
#include <functional>
#include <glib.h>
#include <string_view>
#include <vector>

namespace process {

// Reads a child's output on the event loop of this thread (GLib's default main context) as soon
// as it comes, so that the child never waits for a full pipe, and hands it to its sinks. Nothing
// here polls: the loop sleeps until the pipe has bytes or hangs up, or the child ends. The
// figures named below are in output_timing.h.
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
    // Starts reading at once, at the loop's `priority`, and hands what it reads to each of `sinks`
    // in turn; they are told to finish when done() becomes true. The child and the sinks must
    // outlive the reader.
    OutputReader(ChildProcess& child, int priority,
                 std::vector<std::reference_wrapper<OutputSink>> sinks);
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // The child has ended and its output has been read to one of the ends above.
    bool done() const { return state_ == State::Done; }

  private:
    enum class State {
        Reading,   // the child runs; its output is watched until every writer closes the pipe
        Gathering, // the child runs; the watch rests for trickleWait while a trickle gathers
        Draining,  // the child has ended: what is left in the pipe is read, to one of the ends
        Done,
    };

    static gboolean onOutput(gint fd, GIOCondition condition, gpointer reader);
    static gboolean onEnd(gint fd, GIOCondition condition, gpointer reader);
    static gboolean onEndLookedFor(gpointer reader);
    static gboolean onGathered(gpointer reader);
    static gboolean onQuiet(gpointer reader);
    static gboolean onLongest(gpointer reader);
    void readWhatWaits();
    void hand(std::string_view bytes);
    void lookForEnd();
    void childEnded();
    void finish();
    void armQuiet();
    void watchOutput();
    void gather();
    void stopGathering();

    ChildProcess& child_;
    const int priority_;
    const bool canGather_; // the pipe has the room to gather a trickle
    const std::vector<std::reference_wrapper<OutputSink>> sinks_;
    State state_ = State::Reading;
    std::size_t left_ = 0; // while draining: the bytes the reading may still take
    LoopSource output_;    // empty while gathering and once the pipe has ended
    LoopSource end_;
    LoopSource gathered_;
    LoopSource quiet_;
    LoopSource longest_;
};

} // namespace process
