#pragma once

#include "bash_run.h"
#include "process/child_process.h"
#include "process/loop_source.h"
#include "process/output_reader.h"
#include "scratch_folder.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace process::test {

// The arguments after argv[0] of /bin/bash -c command (plus any further arguments).
std::vector<std::string> bashArguments(const std::string& command,
                                       const std::vector<std::string>& more = {});
// Starts /bin/bash -c command (plus any further arguments).
ChildProcess startBash(const std::string& command, const std::vector<std::string>& more = {});

// Hands what a reader reads to a function and ignores the end.
class CallSink : public OutputSink {
  public:
    explicit CallSink(std::function<void(std::string_view)> take) : take_(std::move(take)) {}
    void feed(std::string_view bytes) override { take_(bytes); }
    void finish() override {}

  private:
    std::function<void(std::string_view)> take_;
};

// A limit on a wait in the event loop: passed() turns true once `limit` has gone by while the
// loop ran. The loop lets go of it when this goes.
class LoopDeadline {
  public:
    explicit LoopDeadline(std::chrono::milliseconds limit);
    LoopDeadline(const LoopDeadline&) = delete;
    LoopDeadline& operator=(const LoopDeadline&) = delete;
    bool passed() const { return passed_; }

  private:
    static gboolean pass(gpointer self);
    bool passed_ = false;
    LoopSource timer_;
};

// Reads the child's output as the program does, on the event loop, and returns all of it.
// Gives up with a test failure after 30 s.
std::string collectOutput(ChildProcess& child);
// Runs the event loop until the reader is done; gives up with a test failure after 30 s.
void runUntilDone(const OutputReader& reader);

// Polls running() until the child has ended.
void waitUntilEnded(ChildProcess& child);

// Runs /bin/bash -c command to its end and returns its standard output.
std::string bashOutput(const std::string& command);

using test_support::readToEnd;
using test_support::ScratchFolder;
using test_support::waitStatus;

// The descriptors this process holds, as listed in /proc/self/fd.
std::set<int> openDescriptors();

// Runs body in a forked copy of the test process, for tests that must change process-wide
// limits or credentials, and returns the text body returned (or what it threw).
std::string inForkedChild(const std::function<std::string()>& body);

} // namespace process::test
