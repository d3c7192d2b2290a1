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
    void TearDown() override {
        fs::current_path(saved_);
        fs::permissions(root() / "enter only", fs::perms::owner_all);
    }
    fs::path root() const { return fs::canonical(scratch_.path()); }

    fs::path saved_ = fs::current_path();
    logic_test::ScratchFolder scratch_;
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

// As chdir does: entering needs the permission to search the folder, not to read it.
TEST_F(StartFolderTest, PermissionToEnterIsWhatCounts) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const StartFolder start;
    ASSERT_EQ(start.enter("enter only"), 0);
    EXPECT_EQ(fs::current_path(), root() / "enter only");
    fs::permissions(root() / "sub", fs::perms::owner_read);
    EXPECT_EQ(start.enter("sub"), EACCES);
    EXPECT_EQ(fs::current_path(), root() / "enter only");
    fs::permissions(root() / "sub", fs::perms::owner_all);
}

} // namespace
