#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace process::test {
namespace {

using namespace std::string_literals;

// The shell reads its own argument vector back from /proc, so the whole vector is compared byte
// for byte. The trailing ":" keeps bash from replacing itself with cat, which would change the
// command line that /proc shows.
TEST(Arguments, ReachTheChildByteForByte) {
    const std::string readBack = "cat /proc/$$/cmdline; :";
    const std::string tails[] = {
        "",
        " 'single \"double\" $HOME `x`'",
        " \"line one\nline two\"\n\n",
        " 'Grüße, €, 𝄞, tab\there'",
        "  ' leading and trailing blanks '  ",
    };
    for (const std::string& tail : tails) {
        SCOPED_TRACE(tail);
        const std::string command = readBack + tail;
        EXPECT_EQ(bashOutput(command), "/bin/bash\0-c\0"s + command + '\0');
    }
}

TEST(Arguments, FurtherArgumentsFollowInOrder) {
    ChildProcess child = startBash("printf '[%s]' \"$0\" \"$@\"", {"name", "", "two words", "ü\n"});
    EXPECT_EQ(collectOutput(child), "[name][][two words][ü\n]");
}

// Restores the working directory and one environment variable when the test ends.
class ChangedSurroundings {
  public:
    ChangedSurroundings(const std::filesystem::path& directory, const char* value)
        : oldDirectory_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
        ::setenv(kName, value, 1);
    }
    ~ChangedSurroundings() {
        std::filesystem::current_path(oldDirectory_);
        ::unsetenv(kName);
    }
    ChangedSurroundings(const ChangedSurroundings&) = delete;
    ChangedSurroundings& operator=(const ChangedSurroundings&) = delete;

    static constexpr const char* kName = "TFD_PROCESS_PROBE";

  private:
    std::filesystem::path oldDirectory_;
};

TEST(Arguments, ChildInheritsWorkingDirectoryAndEnvironment) {
    ScratchFolder dir;
    const std::filesystem::path folder = dir / "Downloads ü";
    std::filesystem::create_directory(folder);
    ChangedSurroundings changed(folder, "value with blanks");
    EXPECT_EQ(bashOutput("pwd -P; printf '%s' \"$TFD_PROCESS_PROBE\""),
              std::filesystem::canonical(folder).string() + "\nvalue with blanks");
}

} // namespace
} // namespace process::test
