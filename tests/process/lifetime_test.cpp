#include "test_support.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process::test {
namespace {

TEST(Lifetime, RunningStaysFalseOnceTheChildIsReaped) {
    ChildProcess child = startBash("echo $$");
    const std::string output = collectOutput(child);
    EXPECT_EQ(output, std::to_string(child.pid()) + "\n");
    for (int again = 0; again < 3; ++again) {
        EXPECT_FALSE(child.running());
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child.pid(), &status, WNOHANG), -1) << "child was not reaped";
}

// When someone else has reaped the child already, it has ended all the same.
TEST(Lifetime, ChildReapedElsewhereCountsAsEnded) {
    ChildProcess child = startBash("exit 5");
    const int status = waitStatus(child.pid());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.waitStatus(), std::nullopt) << "a status that was never ours";
}

// The raw status of the child's end, as waitpid gave it.
TEST(Lifetime, TellsHowTheChildEnded) {
    const struct {
        const char* command;
        bool exited;
        int number; // exit status or signal
    } cases[] = {{"exit 0", true, 0}, {"exit 3", true, 3}, {"kill -TERM $$", false, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChildProcess child = startBash(c.command);
        waitUntilEnded(child);
        ASSERT_TRUE(child.waitStatus().has_value());
        const int status = *child.waitStatus();
        if (c.exited) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.number) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.number) << status;
        }
    }
}

// The child waits at a named pipe while the object is destroyed, then writes to its output.
// It must still be alive then, and must find no reader left: it dies of SIGPIPE.
TEST(Lifetime, DestroyingTheObjectClosesTheOutputWithoutStoppingTheChild) {
    ScratchFolder dir;
    const std::filesystem::path gate = dir / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const std::set<int> before = openDescriptors();
    pid_t pid = -1;
    {
        ChildProcess child = startBash("read -r line < \"$0\"; echo after", {gate.string()});
        pid = child.pid();
        EXPECT_TRUE(child.running());
    }
    EXPECT_EQ(openDescriptors(), before);
    ::usleep(100000);
    ASSERT_EQ(::kill(pid, 0), 0) << "child no longer exists";
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "child ended early, status " << status;
    {
        UniqueFd writer(::open(gate.c_str(), O_WRONLY));
        ASSERT_TRUE(writer.valid());
        ASSERT_EQ(::write(writer.get(), "go\n", 3), 3);
    }
    status = waitStatus(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
}

// A zombie child of ours would show up as one that waitpid can still collect.
TEST(Lifetime, ManyRunsLeaveNoDescriptorAndNoZombie) {
    // The event loop that reads the output opens its own wakeup descriptor once, at first use.
    g_main_context_iteration(nullptr, FALSE);
    const std::set<int> before = openDescriptors();
    for (int run = 0; run < 200; ++run) {
        ChildProcess child = startBash("echo " + std::to_string(run));
        ASSERT_EQ(collectOutput(child), std::to_string(run) + "\n");
    }
    EXPECT_EQ(openDescriptors(), before);
    int status = 0;
    EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0) << "an ended child was left unreaped";
}

} // namespace
} // namespace process::test
