/*
 * Runs bash commands for the tests and collects what they print, with time limits so that a stuck
 * child cannot hang a test. A command's output goes from the child through an OutputReader into a
 * string while the default GLib main context is iterated. Waiting for the end of a child polls
 * instead and needs no event loop. A separate helper forks the test process itself and brings a
 * text back over a pipe.
 */
#include "test_support.h"

#include "process/output_reader.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace process::test {

std::vector<std::string> bashArguments(const std::string& command,
                                       const std::vector<std::string>& more) {
    std::vector<std::string> arguments{"-c", command};
    // Bash takes the first argument after the command as $0, the next as $1.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

ChildProcess startBash(const std::string& command, const std::vector<std::string>& more) {
    return ChildProcess("/bin/bash", bashArguments(command, more));
}

namespace {

// A child that never ends, or a running() that never says so, fails the test instead of hanging.
class Patience {
  public:
    bool exhausted(ChildProcess& child) {
        if (std::chrono::steady_clock::now() < giveUp_) {
            return false;
        }
        ADD_FAILURE() << "child " << child.pid() << " still running after 30 s";
        return true;
    }

  private:
    std::chrono::steady_clock::time_point giveUp_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
};

} // namespace

void waitUntilEnded(ChildProcess& child) {
    // running() is asked first, so a child that has ended is not failed for lateness.
    for (Patience patience; child.running() && !patience.exhausted(child);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string collectOutput(ChildProcess& child) {
    std::string output;
    CallSink sink([&](std::string_view bytes) { output.append(bytes); });
    const OutputReader reader(child, G_PRIORITY_DEFAULT, {sink});
    runUntilDone(reader);
    return output;
}

LoopDeadline::LoopDeadline(std::chrono::milliseconds limit)
    : timer_(LoopSource::timeout(limit, G_PRIORITY_DEFAULT, &LoopDeadline::pass, this)) {}

gboolean LoopDeadline::pass(gpointer self) {
    auto* deadline = static_cast<LoopDeadline*>(self);
    deadline->passed_ = true;
    deadline->timer_.reset();
    return G_SOURCE_REMOVE;
}

void runUntilDone(const OutputReader& reader) {
    const LoopDeadline giveUp(std::chrono::seconds(30));
    while (!reader.done() && !giveUp.passed()) {
        // TRUE blocks until a source is ready; with a silent child, the deadline's timer is what
        // wakes the loop.
        g_main_context_iteration(nullptr, TRUE);
    }
    if (giveUp.passed()) {
        // Inside inForkedChild this comes back as the text "exception: the reading did not end
        // within 30 s".
        throw std::runtime_error("the reading did not end within 30 s");
    }
}

std::string bashOutput(const std::string& command) {
    ChildProcess child = startBash(command);
    return collectOutput(child);
}

std::set<int> openDescriptors() {
    std::set<int> fds;
    // The listing includes the descriptor that reads the directory: with 0, 1 and 2 open it gives
    // 0 to 3. Compare two results rather than counting one.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        fds.insert(std::stoi(entry.path().filename().string()));
    }
    return fds;
}

std::string inForkedChild(const std::function<std::string()>& body) {
    int report[2] = {-1, -1};
    if (::pipe(report) != 0) {
        return "pipe failed";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& error) {
            result = std::string("exception: ") + error.what();
        }
        // Only this text reaches the parent; expectations that fail in the body are not counted
        // there.
        [[maybe_unused]] const auto written = ::write(report[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(report[1]);
    // Read before waiting, as a child with more text than the pipe holds would block in write.
    // After a failed fork no writer is left, so this ends at once.
    std::string result = readToEnd(report[0]);
    ::close(report[0]);
    if (pid < 0) {
        return "fork failed";
    }
    const int status = waitStatus(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "forked test child crashed";
    return result;
}

} // namespace process::test
