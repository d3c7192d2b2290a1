#include "process/child_process.h"

#include "process/child_exec.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process {
namespace {

// Our ends and the child's ends of its three streams. Everything is opened close-on-exec, so
// that no other child started by the program meanwhile inherits any of it; the child itself
// gets its ends by dup2, which clears the flag.
struct ChildStreams {
    UniqueFd outputRead;
    UniqueFd outputWrite;
    UniqueFd input;
    UniqueFd errorSink;
};

UniqueFd openNullDevice(int mode) {
    return UniqueFd(::open("/dev/null", mode | O_CLOEXEC));
}

// An empty input makes a command that reads stdin see its end at once; a sink for error output
// can never fill up and block the child, however much it writes.
ChildStreams openStreams() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw StartError("Failed to create pipes");
    }
    ChildStreams streams;
    streams.outputRead.reset(ends[0]);
    streams.outputWrite.reset(ends[1]);
    streams.input = openNullDevice(O_RDONLY);
    streams.errorSink = openNullDevice(O_WRONLY);
    if (!streams.input.valid() || !streams.errorSink.valid()) {
        throw StartError("Failed to create pipes");
    }
    return streams;
}

int highestPossibleFd() {
    const long limit = ::sysconf(_SC_OPEN_MAX);
    return limit > 0 && limit <= 1 << 20 ? static_cast<int>(limit - 1) : 1 << 16;
}

// Blocks every signal on this thread for its lifetime. Across fork this keeps the program's
// signal handlers from running in the child before the child has reset them to default.
class AllSignalsBlocked {
  public:
    AllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

  private:
    sigset_t previous_{};
};

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

ChildProcess::ChildProcess() = default;
ChildProcess::~ChildProcess() = default;

void ChildProcess::setExecutable(std::string path) {
    executable_ = std::move(path);
}

void ChildProcess::addArgument(std::string argument) {
    arguments_.push_back(std::move(argument));
}

void ChildProcess::start() {
    if (pid_ != -1) {
        throw std::logic_error("ChildProcess::start() called twice");
    }
    struct stat file {};
    if (::stat(executable_.c_str(), &file) != 0) {
        throw StartError("Executable not found: \"" + executable_ + "\"");
    }
    ChildStreams streams = openStreams();

    std::vector<char*> argv;
    argv.reserve(arguments_.size() + 2);
    argv.push_back(executable_.data());
    for (std::string& argument : arguments_) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const ExecPlan plan{executable_.c_str(),     argv.data(),
                        streams.input.get(),     streams.outputWrite.get(),
                        streams.errorSink.get(), highestPossibleFd()};

    pid_t child = -1;
    {
        AllSignalsBlocked blocked;
        child = ::fork();
        if (child == 0) {
            execChild(plan);
        }
    }
    if (child < 0) {
        throw StartError("Failed to Fork process");
    }
    pid_ = child;
    output_ = std::move(streams.outputRead);
    // The child's ends close with streams here, so the end of output is seen once the child
    // and everything it started have closed theirs.
}

bool ChildProcess::running() {
    if (pid_ < 0 || ended_) {
        return false;
    }
    int status = 0;
    pid_t result = -1;
    do {
        result = ::waitpid(pid_, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) {
        return true;
    }
    // Either reaped just now, or already gone (ECHILD when SIGCHLD is ignored and the system
    // reaped it): both mean it has ended.
    ended_ = true;
    return false;
}

std::uint32_t ChildProcess::bytesWaiting() const {
    int count = 0;
    if (!output_.valid() || ::ioctl(output_.get(), FIONREAD, &count) != 0 || count < 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(count);
}

int ChildProcess::read(char* buffer, int count) {
    if (!output_.valid() || count <= 0) {
        return 0;
    }
    ssize_t got = -1;
    do {
        got = ::read(output_.get(), buffer, static_cast<size_t>(count));
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<int>(got) : 0;
}

bool ChildProcess::waitForOutput(int timeoutMs) {
    if (!output_.valid()) {
        return true; // read() returns 0 at once
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd watched{output_.get(), POLLIN, 0};
    int wait = timeoutMs;
    for (;;) {
        const int ready = ::poll(&watched, 1, wait);
        if (ready > 0) {
            return true; // POLLIN, or POLLHUP once every writer has gone
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
        if (timeoutMs >= 0) {
            wait = millisecondsUntil(deadline);
        }
    }
}

} // namespace process
