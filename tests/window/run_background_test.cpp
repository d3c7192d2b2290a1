// A command that leaves a process in the background holding its output open: the run must not
// wait for that process, and it must not stop it either.

#include "window_fixture.h"

#include <algorithm>

namespace windowtest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class RunBackgroundTest : public MainWindowTest {
  protected:
    // Runs the command and tells how long the click took.
    Clock::duration timedRun(const std::string& command) {
        form().EditDownloadpfad.setText(scratch_.path());
        form().EditBefehl.setText(command);
        const auto begin = Clock::now();
        click(form().BitBtnStartDownload);
        return Clock::now() - begin;
    }

    ScratchFolder scratch_;
    LeftBehind background_{scratch_ / "pid"};
};

TEST_F(RunBackgroundTest, SilentHolderEndsTheRunSoonAfterTheCommand) {
    const auto took = timedRun("sleep 30 & echo $! > pid; echo started");
    EXPECT_LT(took, 3s); // far below the 30 s the holder would keep the output open
    EXPECT_EQ(memo(), "started\n" + closingLine);
    EXPECT_TRUE(background_.alive());
}

// Output that keeps coming after the command has ended is shown for a while, but not for ever.
TEST_F(RunBackgroundTest, TalkativeHolderIsCutOffAfterFiveSeconds) {
    const auto took =
        timedRun("(while :; do echo tick; sleep 0.1; done) & echo $! > pid; echo started");
    EXPECT_GE(took, 5s);
    EXPECT_LT(took, 8s);
    const std::string shown = memo();
    EXPECT_NE(shown.find("started\n"), std::string::npos) << shown;
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 30) << shown;
    EXPECT_TRUE(shown.ends_with("tick\n" + closingLine)) << shown;
}

} // namespace
} // namespace windowtest
