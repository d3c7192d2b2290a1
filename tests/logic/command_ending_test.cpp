/*
 * Checks the German line about a command's ending and the names given to signals. statusOf forks a
 * child for each case while the table is being built, so commandEndingLine is tried on wait
 * statuses the system itself produced. Success and an unknown status must both give an empty line.
 */
#include "logic/command_ending.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The raw status of a real child that ends as `end` says, so that no test builds wait statuses
// by hand.
int statusOf(void (*end)()) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Should end return, the child still leaves by _exit, which skips the exit handlers and
        // the buffered output it copied from the test process.
        end();
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return status;
}

TEST(CommandEndingLine, TellsEveryEndingButSuccess) {
    const struct {
        const char* what;
        int status;
        std::string line;
    } cases[] = {
        {"success", statusOf([] { ::_exit(0); }), ""},
        {"exit 1", statusOf([] { ::_exit(1); }), "Befehl beendet mit Exit-Status 1."},
        {"exit 255", statusOf([] { ::_exit(255); }), "Befehl beendet mit Exit-Status 255."},
        {"SIGTERM", statusOf([] { ::kill(::getpid(), SIGTERM); }),
         "Befehl beendet durch Signal 15 (SIGTERM)."},
        {"SIGKILL", statusOf([] { ::kill(::getpid(), SIGKILL); }),
         "Befehl beendet durch Signal 9 (SIGKILL)."},
        {"SIGPIPE", statusOf([] { ::kill(::getpid(), SIGPIPE); }),
         "Befehl beendet durch Signal 13 (SIGPIPE)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logic::commandEndingLine(c.status), c.line);
    }
}

TEST(CommandEndingLine, NothingWhenTheStatusIsUnknown) {
    EXPECT_EQ(logic::commandEndingLine(std::nullopt), "");
}

// With glibc the real-time limits are found at run time, so the names are checked as distances
// from either limit, not as fixed numbers.
TEST(SignalName, NamesRealTimeSignalsAsShellsDo) {
    EXPECT_EQ(logic::signalName(SIGINT), "SIGINT");
    EXPECT_EQ(logic::signalName(SIGRTMIN), "SIGRTMIN");
    EXPECT_EQ(logic::signalName(SIGRTMIN + 3), "SIGRTMIN+3");
    EXPECT_EQ(logic::signalName(SIGRTMAX - 2), "SIGRTMAX-2");
    EXPECT_EQ(logic::signalName(SIGRTMAX), "SIGRTMAX");
}

} // namespace
