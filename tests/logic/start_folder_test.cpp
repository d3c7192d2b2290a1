#include "logic/start_folder.h"
#include "scratch_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using logic::StartFolder;

// Runs in a scratch folder that holds "sub/sub/", a plain file and a folder one may enter but
// not read; the test's working directory comes back when it ends.
class StartFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root() / "sub/sub");
        std::ofstream(root() / "file").put('\n');
        fs::create_directory(root() / "enter only");
        fs::permissions(root() / "enter only", fs::perms::owner_exec);
        fs::current_path(root());
    }
    // The scratch folder restores the working directory; it can remove only what it may read.
    void TearDown() override { fs::permissions(root() / "enter only", fs::perms::owner_all); }
    fs::path root() const { return scratch_.path(); }

    test_support::ScratchFolder scratch_;
};

TEST_F(StartFolderTest, RelativePathsAreTakenFromTheStartFolderEveryTime) {
    const StartFolder start;
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(time);
        ASSERT_EQ(start.enter("sub"), 0);
        EXPECT_EQ(fs::current_path(), root() / "sub");
    }
    ASSERT_EQ(start.enter("sub/sub/"), 0);
    EXPECT_EQ(fs::current_path(), root() / "sub/sub");
    ASSERT_EQ(start.enter("."), 0);
    EXPECT_EQ(fs::current_path(), root());
}

TEST_F(StartFolderTest, AbsolutePathsAreTakenAsTheyAre) {
    const StartFolder start;
    ASSERT_EQ(start.enter((root() / "sub/sub").string()), 0);
    EXPECT_EQ(fs::current_path(), root() / "sub/sub");
    ASSERT_EQ(start.enter("/"), 0);
    EXPECT_EQ(fs::current_path(), "/");
}

TEST_F(StartFolderTest, TheStartFolderStaysWhenItIsRenamed) {
    fs::create_directory(root() / "start");
    fs::create_directory(root() / "start/down");
    fs::current_path(root() / "start");
    const StartFolder start;
    fs::rename(root() / "start", root() / "moved");
    ASSERT_EQ(start.enter("down"), 0);
    EXPECT_EQ(fs::current_path(), root() / "moved/down");
}

TEST_F(StartFolderTest, RefusalsGiveTheReasonAndLeaveTheWorkingDirectory) {
    const StartFolder start;
    ASSERT_EQ(start.enter("sub"), 0);
    const struct {
        std::string path;
        int reason;
    } cases[] = {
        {"missing", ENOENT},
        {"", ENOENT},
        {"  ", ENOENT},
        {"file", ENOTDIR},
        {"file/", ENOTDIR},
        {"sub/file", ENOENT},
        {std::string(300, 'd'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(start.enter(c.path), c.reason);
        EXPECT_EQ(fs::current_path(), root() / "sub");
    }
}

// As chdir does: entering needs the permission to search a folder, not to read it. Permissions
// do not bind the superuser, so a superuser run checks as the user "nobody", in a child process.
TEST_F(StartFolderTest, PermissionToEnterIsWhatCounts) {
    using fs::perms;
    fs::create_directory(root() / "no entry");
    fs::permissions(root(), perms::owner_all | perms::group_exec | perms::others_exec);
    fs::permissions(root() / "enter only", perms::owner_exec | perms::others_exec);
    fs::permissions(root() / "no entry", perms::owner_read | perms::others_read);
    const fs::path enterOnly = root() / "enter only";
    auto check = [&enterOnly] {
        const StartFolder start;
        return start.enter("enter only") == 0 && fs::current_path() == enterOnly &&
               start.enter("no entry") == EACCES && fs::current_path() == enterOnly;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(check());
    } else {
        constexpr uid_t nobody = 65534;
        EXPECT_EXIT(
            {
                if (setgid(nobody) != 0 || setuid(nobody) != 0) {
                    _exit(2);
                }
                _exit(check() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    fs::permissions(root() / "no entry", perms::owner_all);
}

} // namespace
