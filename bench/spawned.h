#pragma once

// Outside programs that a benchmark starts and watches from here.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// Files that take a program's standard output or error in place of ours.
struct Redirects {
    std::optional<std::string> output;
    std::optional<std::string> error;
};

// A program started with an argument vector (argv[0] is looked up in PATH), inheriting our
// environment, working directory and standard streams (but those redirected). If it still runs
// when this goes, it is sent SIGTERM; in any case it is reaped, so no benchmark leaves a
// process behind.
class Spawned {
  public:
    explicit Spawned(const std::vector<std::string>& argv, const Redirects& redirects = {});
    ~Spawned();
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    pid_t pid() const { return pid_; }
    // True once the program has ended. It is left unreaped, so that its entries in /proc still
    // tell what it cost; never blocks.
    bool ended() const;
    // Waits until the program has ended, leaving it unreaped; throws, saying "`what` did not end
    // in time", once `bound` has passed.
    void waitForEnd(double boundSeconds, const std::string& what) const;

  private:
    pid_t pid_ = -1;
};

// CPU seconds that the main thread of a process (ours or a child, ended but not yet reaped)
// has used so far, to the nanosecond where the kernel keeps scheduler statistics.
double cpuSecondsOfProcess(pid_t pid);
// True when the process has a child of its own.
bool hasChild(pid_t pid);
// The largest resident set the process has had so far, in megabytes; nullopt once it has ended.
std::optional<double> peakMegabytesOfProcess(pid_t pid);

} // namespace bench
