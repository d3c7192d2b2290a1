#include "test_support.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace process::test {
namespace {

// The error text of a start, or "started" when it succeeded.
std::string startOutcome() {
    try {
        ChildProcess child = startBash("exit 0");
        waitUntilEnded(child);
    } catch (const StartError& error) {
        return error.what();
    }
    return "started";
}

TEST(StartFailure, MissingExecutableNamesThePathInQuotes) {
    const std::string paths[] = {"/no/such", "", "/bin/bash/", "relative/bash"};
    const std::set<int> before = openDescriptors();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        try {
            ChildProcess child(path, {});
            ADD_FAILURE() << "the start did not throw";
        } catch (const StartError& error) {
            EXPECT_EQ(std::string(error.what()), "Executable not found: \"" + path + "\"");
            EXPECT_EQ(error.systemError(), 0);
        }
    }
    EXPECT_EQ(openDescriptors(), before);
}

// exec fails in the child only, so the run looks like a command that ended with status 127.
TEST(StartFailure, FileThatCannotBeExecutedEndsTheChildWith127) {
    ScratchFolder dir;
    const std::filesystem::path plain = dir / "plain";
    const std::filesystem::path garbage = dir / "garbage";
    std::ofstream(plain) << "echo should not run\n";
    std::ofstream(garbage) << "\x7f\x45\x4c\x46 not really an executable";
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
    std::filesystem::permissions(garbage, std::filesystem::perms::owner_all);
    for (const auto& path : {plain, garbage, std::filesystem::path(dir.path())}) {
        SCOPED_TRACE(path);
        ChildProcess child(path.string(), {});
        char buffer[64];
        EXPECT_EQ(child.read(buffer, sizeof buffer), 0);
        const int status = waitStatus(child.pid());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "status " << status;
        EXPECT_FALSE(child.running());
    }
}

UniqueFd openNull() {
    return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

// Counts how many more descriptors this process can open, opening none for good.
int freeDescriptorSlots() {
    std::vector<UniqueFd> taken;
    for (UniqueFd fd = openNull(); fd.valid(); fd = openNull()) {
        taken.push_back(std::move(fd));
    }
    return static_cast<int>(taken.size());
}

// Under a low descriptor limit the streams cannot all be set up, whichever of them fails first,
// and what was opened before the failure is closed again.
TEST(StartFailure, NoDescriptorsLeftForTheStreams) {
    for (int slots = 0; slots <= 2; ++slots) {
        SCOPED_TRACE(slots);
        const std::string outcome = inForkedChild([slots] {
            const rlimit low{32, 32};
            if (::setrlimit(RLIMIT_NOFILE, &low) != 0) {
                return std::string("setrlimit failed");
            }
            std::vector<UniqueFd> filler;
            for (UniqueFd fd = openNull(); fd.valid(); fd = openNull()) {
                filler.push_back(std::move(fd));
            }
            filler.resize(filler.size() - static_cast<size_t>(slots));
            std::string result = startOutcome();
            const int left = freeDescriptorSlots();
            if (left != slots) {
                result += "; free slots after: " + std::to_string(left);
            }
            return result;
        });
        EXPECT_EQ(outcome, "Failed to create pipes");
    }
}

// Root ignores RLIMIT_NPROC, so the forked test child first becomes user nobody.
TEST(StartFailure, RefusedForkIsReported) {
    const std::string outcome = inForkedChild([] {
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                return std::string("cannot drop root");
            }
            ::prctl(PR_SET_DUMPABLE, 1); // keeps /proc/self readable for the descriptor count
        }
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) {
            return std::string("setrlimit failed");
        }
        const std::set<int> before = openDescriptors();
        std::string result = startOutcome();
        if (openDescriptors() != before) {
            result += "; descriptors leaked";
        }
        return result;
    });
    if (outcome == "cannot drop root") {
        GTEST_SKIP() << "running as root and unable to switch to user nobody, under which the "
                        "process limit would apply";
    }
    EXPECT_EQ(outcome, "Failed to Fork process");
}

} // namespace
} // namespace process::test
