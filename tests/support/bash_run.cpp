#include "bash_run.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace test_support {

namespace {

class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

[[noreturn]] void fail(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::pair<UniqueFd, UniqueFd> makePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        fail(errno, "pipe2");
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

} // namespace

std::string readToEnd(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(errno, "read");
        if (count == 0)
            return out;
        out.append(buffer, static_cast<std::size_t>(count));
    }
}

int waitStatus(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            fail(errno, "waitpid");
    return status;
}

BashResult runBash(const std::string& script, bool withStandardError) {
    auto [readEnd, writeEnd] = makePipe();
    SpawnActions actions;
    if (const int error =
            posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0))
        fail(error, "posix_spawn_file_actions_addopen");
    if (const int error = posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 1))
        fail(error, "posix_spawn_file_actions_adddup2");
    if (withStandardError) {
        if (const int error = posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 2))
            fail(error, "posix_spawn_file_actions_adddup2");
    }

    std::string program = "/bin/bash", option = "-c", text = script;
    char* argv[] = {program.data(), option.data(), text.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/bin/bash", actions.get(), nullptr, argv, environ);
    if (error != 0)
        fail(error, "posix_spawn");
    writeEnd.reset();
    BashResult result{readToEnd(readEnd.get())};
    result.status = waitStatus(pid);
    return result;
}

} // namespace test_support
