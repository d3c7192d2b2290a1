// A program started from a terminal: the command it runs has no terminal of its own, so a
// command that asks the terminal for something fails at once instead of waiting for ever.

#include "test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace process::test {
namespace {

// The forked copy of the test becomes what a terminal starts: the leader of a session whose
// controlling terminal is a pseudo-terminal.
bool takeATerminal() {
    if (setsid() < 0) {
        return false;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return false;
    }
    // Opened by a session leader without one, it becomes the session's controlling terminal.
    return ::open(ptsname(master), O_RDWR) >= 0;
}

TEST(Terminal, CommandThatOpensTheTerminalFailsWithItsErrorAndEnds) {
    const std::string result = inForkedChild([] {
        if (!takeATerminal()) {
            return std::string("no terminal for the test");
        }
        return bashOutput("cat /dev/tty; echo status $?");
    });
    EXPECT_EQ(result, "cat: /dev/tty: No such device or address\nstatus 1\n");
}

} // namespace
} // namespace process::test
