#pragma once

#include "process/unique_fd.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace process {

// Raised by ChildProcess::start(); what() is the text the user sees.
class StartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One run of an outside program whose standard output comes to us through a pipe. Its standard
// input is empty from the start and its standard error goes nowhere, so the child can neither
// wait for input we never send nor block on error output we never read. It inherits our
// environment and working directory. Everything here is meant to be polled from the GUI thread:
// only read() and waitForOutput() may wait, and only when asked to.
class ChildProcess {
  public:
    ChildProcess();
    // Closes our end of the output pipe. The child is neither signalled nor waited for: it may
    // outlive this object and the whole program, and is then left for the system to reap.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The program to run; it is also the child's argv[0].
    void setExecutable(std::string path);
    // Appended to the argument vector after argv[0], byte for byte as one argument.
    void addArgument(std::string argument);

    // Starts the child and returns at once, without waiting for it. Throws StartError when
    // there is no file at the executable's path, when the streams cannot be set up or when
    // the system refuses a new process. A file that exists but cannot be executed is no error
    // here: the child then ends with status 127 and writes nothing. Call at most once.
    void start();

    // True while the child has not ended; never blocks. Once the child has ended it is reaped
    // here, and from then on the answer is false for ever (also before start()).
    bool running();

    // Bytes that a read() would deliver at once; 0 when there are none or the system cannot
    // tell.
    std::uint32_t bytesWaiting() const;

    // Reads at most count bytes of the child's output. Returns what is waiting without waiting
    // for more; when nothing is, waits until bytes arrive or every writer of the pipe has closed
    // it. Returns 0 at that end, before start() and on failure.
    int read(char* buffer, int count);

    // Waits at most timeoutMs milliseconds (for ever if negative) until read() would not block,
    // that is until bytes wait or the output has ended. False when the time ran out.
    bool waitForOutput(int timeoutMs);

    // The child's process id, also after it has ended; -1 before start().
    pid_t pid() const { return pid_; }

  private:
    std::string executable_;
    std::vector<std::string> arguments_;
    UniqueFd output_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

} // namespace process
