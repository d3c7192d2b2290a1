#pragma once

#include "process/unique_fd.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace process {

// Raised when a child cannot be started; what() is the text the user sees, with the system's
// reason, systemError() the errno value behind it (0 when the program file is missing).
class StartError : public std::runtime_error {
  public:
    StartError(const std::string& text, int systemError)
        : std::runtime_error(text), systemError_(systemError) {}
    int systemError() const noexcept { return systemError_; }

  private:
    int systemError_;
};

// One run of an outside program whose standard output and standard error come to us through one
// pipe, in the order written. Its standard input is empty, so it can never wait for input we do
// not send. It runs as the leader of a session of its own, without a controlling terminal, so
// that what it signals to its own group never reaches us. It inherits our environment and
// working directory. Only read() may wait; an event loop waits on outputFd() and endFd()
// instead.
class ChildProcess {
  public:
    // Starts `path` with the argument vector path, arguments... and returns at once, without
    // waiting for the child to end, only until it has executed the program. Throws StartError
    // when there is no file at the path, when the streams cannot be set up, when the system
    // refuses a new process or the descriptor that watches it, and when the file cannot be
    // executed; a child that was made for the start has been reaped by then.
    ChildProcess(std::string path, std::vector<std::string> arguments);
    // Closes our end of the output pipe. The child is neither signalled nor waited for: it may
    // outlive this object and the whole program, and is then left for the system to reap.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True while the child has not ended; never blocks. Once the child has ended it is reaped
    // here, and from then on the answer is false for ever.
    bool running();
    // Once running() has said false: the raw wait status, or nothing when the system reaped the
    // child before we could (SIGCHLD ignored, or someone else's waitpid).
    std::optional<int> waitStatus() const { return waitStatus_; }

    // How many bytes the output pipe holds at most: all that the child itself can have written
    // and we not yet read once it has ended. The pipe is made `pipeRoom` large where the system
    // lets it (Linux allows up to 1 MiB unprivileged), so that a child writes on while the
    // reader gathers a trickle of output.
    static constexpr std::size_t pipeRoom = 1 << 20;
    std::size_t pipeCapacity() const;

    // What readAvailable() found.
    struct Read {
        enum class Kind { Data, Nothing, Ended } kind;
        int count = 0; // bytes, for Data
    };
    // Reads at most count bytes of what waits, without ever waiting: Nothing when the pipe is
    // empty but open, Ended once every writer has closed it (or reading failed).
    Read readAvailable(char* buffer, int count);
    // The descriptor of the output pipe, for an event loop to wait on; it stays ours.
    int outputFd() const { return output_.get(); }
    // A descriptor that becomes readable when the child has ended, for an event loop to wait
    // on; -1 where the system has none (Linux before 5.3). It stays ours.
    int endFd() const { return end_.get(); }

    // Reads at most count bytes of the child's output. Returns what is waiting without waiting
    // for more; when nothing is, waits until bytes arrive or every writer of the pipe has closed
    // it. Returns 0 at that end and on failure.
    int read(char* buffer, int count);

    // The child's process id, also after it has ended; it is also the id of its process group.
    pid_t pid() const { return pid_; }

  private:
    UniqueFd output_;
    UniqueFd end_;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::optional<int> waitStatus_;
};

} // namespace process
