#pragma once

#include "process/child_process.h"
#include "process/output_reader.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace process::test {

// The arguments after argv[0] of /bin/bash -c command (plus any further arguments).
std::vector<std::string> bashArguments(const std::string& command,
                                       const std::vector<std::string>& more = {});
// Starts /bin/bash -c command (plus any further arguments).
ChildProcess startBash(const std::string& command, const std::vector<std::string>& more = {});

// Reads the child's output as the program does, on the event loop, and returns all of it.
// Gives up with a test failure after 30 s.
std::string collectOutput(ChildProcess& child);
// Runs the event loop until the reader is done; gives up with a test failure after 30 s.
void runUntilDone(const OutputReader& reader);

// Polls running() until the child has ended.
void waitUntilEnded(ChildProcess& child);

// Runs /bin/bash -c command to its end and returns its standard output.
std::string bashOutput(const std::string& command);

// Reaps the given child of the test process and returns its raw wait status.
int waitStatus(pid_t pid);

// The descriptors this process holds, as listed in /proc/self/fd.
std::set<int> openDescriptors();

// Runs body in a forked copy of the test process, for tests that must change process-wide
// limits or credentials, and returns the text body returned (or what it threw).
std::string inForkedChild(const std::function<std::string()>& body);

// Everything that can be read from the descriptor until its end; then closes it.
std::string readToEndAndClose(int fd);

// A fresh directory below the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace process::test
