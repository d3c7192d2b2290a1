#include "test_support.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace process::test {
namespace {

void onSignal(int) {}

// Puts the test process into the state a GTK program is in, and worse: SIGPIPE and SIGINT
// ignored, SIGTERM caught, SIGUSR1 blocked, descriptors open without close-on-exec, low and
// high, and stdin and stderr on pipes that nobody writes to or reads from. None of it may reach
// the child.
class HostileParent : public ::testing::Test {
  protected:
    void SetUp() override {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction catchIt {};
        catchIt.sa_handler = onSignal;
        ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &oldPipe_), 0);
        ASSERT_EQ(::sigaction(SIGINT, &ignore, &oldInt_), 0);
        ASSERT_EQ(::sigaction(SIGTERM, &catchIt, &oldTerm_), 0);
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        ASSERT_EQ(::sigprocmask(SIG_BLOCK, &usr1, &oldMask_), 0);
        leakedLow_.reset(::open("/dev/null", O_RDONLY));
        leakedHigh_.reset(::dup2(leakedLow_.get(), 200));
        ASSERT_GE(leakedLow_.get(), 3);
        ASSERT_EQ(leakedHigh_.get(), 200);
        ASSERT_TRUE(redirect(0, stdinSaved_, stdinPipe_));
        ASSERT_TRUE(redirect(2, stderrSaved_, stderrPipe_));
    }
    void TearDown() override {
        ::dup2(stderrSaved_.get(), 2);
        ::dup2(stdinSaved_.get(), 0);
        ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGPIPE, &oldPipe_, nullptr);
    }

  private:
    // Puts one end of a fresh pipe onto fd, keeping the old fd and the pipe's other end open.
    static bool redirect(int fd, UniqueFd& saved, UniqueFd (&pipeEnds)[2]) {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return false;
        }
        pipeEnds[0].reset(ends[0]);
        pipeEnds[1].reset(ends[1]);
        saved.reset(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
        return saved.valid() && ::dup2(pipeEnds[fd == 0 ? 0 : 1].get(), fd) == fd;
    }

    UniqueFd stdinSaved_;
    UniqueFd stdinPipe_[2];
    UniqueFd stderrSaved_;
    UniqueFd stderrPipe_[2];
    struct sigaction oldPipe_ {};
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    sigset_t oldMask_{};
    UniqueFd leakedLow_;
    UniqueFd leakedHigh_;
};

struct StreamCase {
    const char* what;
    const char* command;
    std::string expected;
};

// "timeout" turns a child that would hang into a wrong exit status instead of a hanging test.
const StreamCase kStreamCases[] = {
    {"stderr joins stdout in the order written", "echo a; echo b >&2; echo c; printf d >&2",
     "a\nb\nc\nd"},
    {"stdin ends at once", "timeout 5 cat; echo \"cat=$?\"", "cat=0\n"},
    {"stdin reads nothing", "read -t 5 -r line; echo \"read=$? [$line]\"", "read=1 []\n"},
    {"100 kB on stderr, then stdout", "head -c 100000 /dev/zero | tr '\\0' e >&2; echo out",
     std::string(100000, 'e') + "out\n"},
    {"no descriptor beyond 0, 1, 2 (3 is ls's own)", "ls /proc/self/fd", "0\n1\n2\n3\n"},
    {"SIGPIPE ends a pipeline quietly", "exec 2>&1; yes | head -n 1", "y\n"},
    {"leads a process group of its own", "[ \"$(cut -d' ' -f5 /proc/$$/stat)\" = $$ ] && echo own",
     "own\n"},
    {"no signal blocked or ignored", "grep -E '^Sig(Blk|Ign)' /proc/self/status",
     "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"},
};

TEST_F(HostileParent, ChildGetsCleanStandardStreamsAndSignals) {
    for (const StreamCase& streamCase : kStreamCases) {
        SCOPED_TRACE(streamCase.what);
        EXPECT_EQ(bashOutput(streamCase.command), streamCase.expected);
    }
}

volatile sig_atomic_t signalsReceived = 0;
void countSignal(int) {
    signalsReceived = signalsReceived + 1;
}

// What a command sends to its own process group reaches the command and its children only.
TEST(ProcessGroup, SignalsToTheCommandsGroupNeverReachUs) {
    struct sigaction counting {};
    counting.sa_handler = countSignal;
    struct sigaction oldTerm {
    }, oldInt{};
    ASSERT_EQ(::sigaction(SIGTERM, &counting, &oldTerm), 0);
    ASSERT_EQ(::sigaction(SIGINT, &counting, &oldInt), 0);
    signalsReceived = 0;
    EXPECT_EQ(bashOutput("trap 'kill 0' EXIT; sleep 5 & echo x"), "x\n");
    EXPECT_EQ(bashOutput("echo before; kill -INT 0; echo after"), "before\n");
    EXPECT_EQ(signalsReceived, 0);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGINT, &oldInt, nullptr);
}

// The C library refuses to touch the real-time signals it keeps for itself, yet an ancestor may
// leave them ignored, and ignored signals survive exec. A forked copy of the test ignores them
// through the kernel's call, as such an ancestor would, and starts a child.
TEST(ReservedSignals, IgnoredByAnAncestorAreResetInTheChild) {
    const std::string outcome = inForkedChild([] {
        struct {
            void (*handler)(int);
            unsigned long flags;
            void (*restorer)();
            unsigned long mask;
        } ignore{SIG_IGN, 0, nullptr, 0};
        for (const int signal : {SIGRTMIN - 2, SIGRTMIN - 1}) {
            if (::syscall(SYS_rt_sigaction, signal, &ignore, nullptr, sizeof ignore.mask) != 0) {
                return std::string("cannot ignore signal ") + std::to_string(signal);
            }
        }
        return bashOutput("grep -E '^SigIgn' /proc/self/status");
    });
    EXPECT_EQ(outcome, "SigIgn:\t0000000000000000\n");
}

} // namespace
} // namespace process::test
