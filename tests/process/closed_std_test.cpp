#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process::test {
namespace {

// Starts the helper with the given standard descriptors closed and returns what it reports.
std::string runHelperWithClosed(const std::vector<int>& closed) {
    int report[2] = {-1, -1};
    if (::pipe(report) != 0) {
        return "pipe failed";
    }
    const std::string reportFd = std::to_string(report[1]);
    const char* helper = CLOSED_STD_HELPER;
    char* const argv[] = {const_cast<char*>(helper), const_cast<char*>(reportFd.c_str()), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        for (int fd : closed) {
            ::close(fd);
        }
        ::execv(helper, argv);
        ::_exit(127);
    }
    ::close(report[1]);
    const std::string output = readToEnd(report[0]);
    ::close(report[0]);
    const int status = waitStatus(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "helper status " << status;
    return output;
}

// With a standard descriptor closed, our own pipe and /dev/null ends land on 0, 1 or 2 and
// must still end up as the child's right streams.
TEST(ClosedStandardStreams, ChildStillGetsItsThreeStreams) {
    const std::vector<int> closedSets[] = {{0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closedSets) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        EXPECT_EQ(runHelperWithClosed(closed), "out\nerr\ncat=0\n0\n1\n2\n3\n");
    }
}

} // namespace
} // namespace process::test
