#include "process/child_process.h"

#include "process/child_exec.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace process {
namespace {

// Our end and the child's ends of its streams; its standard error shares the output pipe.
// Everything is opened close-on-exec, so that no other child started by the program meanwhile
// inherits any of it; the child itself gets its ends by dup2, which clears the flag. The report
// pipe tells us whether the child got as far as the exec, and why not; the spare descriptor
// keeps a place for the descriptor that watches the child's end, so that a start never fails
// for the lack of one once the child runs.
struct ChildStreams {
    UniqueFd outputRead;
    UniqueFd outputWrite;
    UniqueFd input;
    UniqueFd reportRead;
    UniqueFd reportWrite;
    UniqueFd spare;
};

[[noreturn]] void failToStart(const std::string& what, int error) {
    throw StartError(what + ": " + std::generic_category().message(error), error);
}

UniqueFd openNullDevice(int mode) {
    return UniqueFd(::open("/dev/null", mode | O_CLOEXEC));
}

// A pipe for the child's report whose writing end is above the three standard streams, which
// the child overwrites.
void openReportPipe(ChildStreams& streams) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failToStart("Failed to create pipes", errno);
    }
    streams.reportRead.reset(ends[0]);
    streams.reportWrite.reset(ends[1]);
    if (streams.reportWrite.get() <= 2) {
        streams.reportWrite.reset(::fcntl(streams.reportWrite.get(), F_DUPFD_CLOEXEC, 3));
        if (!streams.reportWrite.valid()) {
            failToStart("Failed to create pipes", errno);
        }
    }
}

// An empty input makes a command that reads stdin see its end at once.
ChildStreams openStreams() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failToStart("Failed to create pipes", errno);
    }
    // Without the room the pipe keeps the system's size (64 KiB), which only reads more often.
    ::fcntl(ends[0], F_SETPIPE_SZ, static_cast<int>(ChildProcess::pipeRoom));
    ChildStreams streams;
    streams.outputRead.reset(ends[0]);
    streams.outputWrite.reset(ends[1]);
    streams.input = openNullDevice(O_RDONLY);
    if (!streams.input.valid()) {
        failToStart("Failed to create pipes", errno);
    }
    openReportPipe(streams);
    streams.spare = openNullDevice(O_RDONLY);
    if (!streams.spare.valid()) {
        failToStart("Failed to create pipes", errno);
    }
    return streams;
}

// The errno value the child reported, or 0 once it has executed the program (the exec closed
// its end of the pipe).
int readReport(const UniqueFd& report) {
    int error = 0;
    ssize_t got = -1;
    do {
        got = ::read(report.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Collects a child that has ended or is about to, so that it leaves no zombie.
void reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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

} // namespace

ChildProcess::ChildProcess(std::string path, std::vector<std::string> arguments) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        throw StartError("Executable not found: \"" + path + "\"", 0);
    }
    ChildStreams streams = openStreams();

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(path.data());
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const ExecPlan plan{path.c_str(),
                        argv.data(),
                        streams.input.get(),
                        streams.outputWrite.get(),
                        streams.outputWrite.get(),
                        highestPossibleFd(),
                        streams.reportWrite.get()};

    pid_t child = -1;
    {
        AllSignalsBlocked blocked;
        child = ::fork();
        if (child == 0) {
            execChild(plan);
        }
    }
    if (child < 0) {
        failToStart("Failed to Fork process", errno);
    }
    // Not yet reaped, so the id cannot name another process yet.
    streams.spare.reset();
    const auto watch = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    const int error = errno;
    end_.reset(watch);
    // Linux before 5.3 has no such descriptor; the end is then seen by polling alone.
    if (!end_.valid() && error != ENOSYS) {
        // It may have run its command for a moment already: all it started goes with it.
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        reap(child);
        failToStart("Failed to Fork process", error);
    }
    streams.reportWrite.reset();
    if (const int notExecuted = readReport(streams.reportRead)) {
        reap(child);
        failToStart("Failed to execute \"" + path + "\"", notExecuted);
    }
    pid_ = child;
    output_ = std::move(streams.outputRead);
    // The child's ends close with streams here, so the end of output is seen once the child
    // and everything it started have closed theirs.
}

ChildProcess::~ChildProcess() = default;

bool ChildProcess::running() {
    if (ended_) {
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
    // reaped it): both mean it has ended, but only the first tells how.
    ended_ = true;
    if (result == pid_) {
        waitStatus_ = status;
    }
    return false;
}

std::size_t ChildProcess::pipeCapacity() const {
    const int capacity = output_.valid() ? ::fcntl(output_.get(), F_GETPIPE_SZ) : -1;
    // Linux has had F_GETPIPE_SZ since 2.6.35; before that a pipe held 64 KiB.
    return capacity > 0 ? static_cast<std::size_t>(capacity) : std::size_t{65536};
}

ChildProcess::Read ChildProcess::readAvailable(char* buffer, int count) {
    pollfd output{output_.get(), POLLIN, 0};
    int ready = -1;
    do {
        ready = ::poll(&output, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        return {Read::Kind::Nothing};
    }
    // Readable: a read returns what waits, or 0 at the end, without waiting.
    const int got = read(buffer, count);
    return got > 0 ? Read{Read::Kind::Data, got} : Read{Read::Kind::Ended};
}

int ChildProcess::read(char* buffer, int count) {
    if (count <= 0) {
        return 0;
    }
    ssize_t got = -1;
    do {
        got = ::read(output_.get(), buffer, static_cast<size_t>(count));
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<int>(got) : 0;
}

} // namespace process
