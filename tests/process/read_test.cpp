#include "test_support.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace process::test {
namespace {

using namespace std::string_literals;

std::string numbersUpTo(int last) {
    std::string text;
    for (int number = 1; number <= last; ++number) {
        text += std::to_string(number) + '\n';
    }
    return text;
}

TEST(Read, OutputArrivesCompleteAndInOrder) {
    const struct {
        const char* command;
        std::string expected;
    } cases[] = {
        {"seq 1 300000", numbersUpTo(300000)}, // far more than a pipe holds
        {"printf 'a\\0b\\377\\r\\n'", "a\0b\xff\r\n"s},
        {"exit 3", ""},
    };
    for (const auto& readCase : cases) {
        SCOPED_TRACE(readCase.command);
        EXPECT_EQ(bashOutput(readCase.command), readCase.expected);
    }
}

std::string readSome(ChildProcess& child, int count) {
    std::string buffer(static_cast<size_t>(count), '\0');
    buffer.resize(static_cast<size_t>(child.read(buffer.data(), count)));
    return buffer;
}

// The child prints "abc" and then waits at a named pipe until the test lets it go on, so what
// is waiting at each step is known exactly.
class GatedChild : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo(gate_.c_str(), 0600), 0);
        child_.emplace("/bin/bash",
                       bashArguments("printf abc; read -r line < \"$0\"; printf '%s' \"$line\"",
                                     {gate_.string()}));
    }
    void TearDown() override {
        open();
        waitUntilEnded(*child_);
    }
    // Lets the child read "def" from the gate.
    void open() {
        if (opened_) {
            return;
        }
        opened_ = true;
        UniqueFd writer(::open(gate_.c_str(), O_WRONLY));
        ASSERT_TRUE(writer.valid());
        ASSERT_EQ(::write(writer.get(), "def\n", 4), 4);
    }

    ScratchFolder dir_;
    std::filesystem::path gate_ = dir_ / "gate";
    std::optional<ChildProcess> child_;
    bool opened_ = false;
};

// What readAvailable() found, as text: the bytes, "(nothing)" or "(ended)".
std::string readAvailable(ChildProcess& child, int count) {
    std::string buffer(static_cast<size_t>(count), '\0');
    const ChildProcess::Read read = child.readAvailable(buffer.data(), count);
    switch (read.kind) {
    case ChildProcess::Read::Kind::Nothing:
        return "(nothing)";
    case ChildProcess::Read::Kind::Ended:
        return "(ended)";
    case ChildProcess::Read::Kind::Data:
        break;
    }
    buffer.resize(static_cast<size_t>(read.count));
    return buffer;
}

TEST_F(GatedChild, ReadReturnsWhatIsWaitingAndZeroAtTheEnd) {
    EXPECT_EQ(readSome(*child_, 2), "ab"); // waits for it
    EXPECT_EQ(readAvailable(*child_, 100), "c");
    EXPECT_EQ(readSome(*child_, 0), "");

    EXPECT_TRUE(child_->running());
    // An empty pipe that the child still holds open is no end.
    EXPECT_EQ(readAvailable(*child_, 100), "(nothing)");

    open();
    EXPECT_EQ(readSome(*child_, 100), "def"); // waits for it
    EXPECT_EQ(readSome(*child_, 100), "");
    EXPECT_EQ(readSome(*child_, 100), "");
    EXPECT_EQ(readAvailable(*child_, 100), "(ended)");
}

void onAlarm(int) {}

// A signal every 20 ms, with no SA_RESTART, so that every blocking call gets EINTR many times.
class SignalStorm {
  public:
    SignalStorm() {
        struct sigaction alarm {};
        alarm.sa_handler = onAlarm;
        ::sigaction(SIGALRM, &alarm, &oldAction_);
        const itimerval every20ms{{0, 20000}, {0, 20000}};
        ::setitimer(ITIMER_REAL, &every20ms, nullptr);
    }
    ~SignalStorm() {
        const itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &oldAction_, nullptr);
    }
    SignalStorm(const SignalStorm&) = delete;
    SignalStorm& operator=(const SignalStorm&) = delete;

  private:
    struct sigaction oldAction_ {};
};

TEST_F(GatedChild, SignalsDoNotInterruptAWaitingRead) {
    ASSERT_EQ(readSome(*child_, 3), "abc");
    SignalStorm storm;
    EXPECT_EQ(readAvailable(*child_, 100), "(nothing)");

    ChildProcess late = startBash("sleep 0.3; printf late");
    EXPECT_EQ(readSome(late, 100), "late");
    waitUntilEnded(late);
}

} // namespace
} // namespace process::test
