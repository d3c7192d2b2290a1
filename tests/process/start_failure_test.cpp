#include "test_support.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace process::test {
namespace {

// The error text of a start, or "started" when its command ran to its end.
std::string startOutcome() {
    try {
        ChildProcess child = startBash("exit 0");
        waitUntilEnded(child);
        if (child.waitStatus() != 0) {
            return "ended with wait status " + std::to_string(child.waitStatus().value_or(-1));
        }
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

// The exec fails in the child; the child tells why, and is reaped before the start throws.
TEST(StartFailure, FileThatCannotBeExecutedIsReportedWithTheReason) {
    ScratchFolder dir;
    const std::filesystem::path plain = dir / "plain";
    const std::filesystem::path garbage = dir / "garbage";
    std::ofstream(plain) << "echo should not run\n";
    std::ofstream(garbage) << "\x7f\x45\x4c\x46 not really an executable";
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
    std::filesystem::permissions(garbage, std::filesystem::perms::owner_all);
    struct Case {
        std::filesystem::path path;
        int error;
    };
    // Root may execute a file without execute permission only when some execute bit is set.
    const Case cases[] = {{plain, EACCES}, {garbage, ENOEXEC}, {dir.path(), EACCES}};
    const std::set<int> before = openDescriptors();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        try {
            ChildProcess child(test.path.string(), {});
            ADD_FAILURE() << "the start did not throw";
        } catch (const StartError& error) {
            EXPECT_EQ(std::string(error.what()), "Failed to execute \"" + test.path.string() +
                                                     "\": " + std::strerror(test.error));
            EXPECT_EQ(error.systemError(), test.error);
        }
        // No child is left to reap: the start collected it.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_EQ(openDescriptors(), before);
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
// and what was opened before the failure is closed again. The start needs six descriptors: the
// output pipe, the empty input, the report pipe and the one that watches the child's end.
TEST(StartFailure, NoDescriptorsLeftForTheStreams) {
    for (int slots = 0; slots <= 6; ++slots) {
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
            if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) {
                result += "; a child is left";
            }
            return result;
        });
        EXPECT_EQ(outcome, slots < 6
                               ? "Failed to create pipes: " + std::string(std::strerror(EMFILE))
                               : std::string("started"));
    }
}

// Makes every pidfd_open of this process and its children fail with the given errno value.
bool refuseWatchingDescriptors(int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & 0xffff)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The descriptor that watches the child's end is refused after the fork: the child is ended
// and reaped before the start throws. A system without such descriptors runs the command all
// the same.
TEST(StartFailure, RefusedWatchOfTheChildIsReported) {
    const std::pair<int, std::string> cases[] = {
        {ENOMEM, "Failed to Fork process: " + std::string(std::strerror(ENOMEM))},
        {ENOSYS, "started"},
    };
    for (const auto& [error, expected] : cases) {
        SCOPED_TRACE(error);
        const std::string outcome = inForkedChild([error] {
            if (!refuseWatchingDescriptors(error)) {
                return std::string("seccomp refused");
            }
            const std::set<int> before = openDescriptors();
            std::string result = startOutcome();
            if (openDescriptors() != before) {
                result += "; descriptors leaked";
            }
            if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) {
                result += "; a child is left";
            }
            return result;
        });
        if (outcome == "seccomp refused") {
            GTEST_SKIP() << "this system lets no process filter its own system calls";
        }
        EXPECT_EQ(outcome, expected);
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
    EXPECT_EQ(outcome, "Failed to Fork process: " + std::string(std::strerror(EAGAIN)));
}

} // namespace
} // namespace process::test
