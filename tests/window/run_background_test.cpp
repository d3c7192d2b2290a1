// A command that leaves a process in the background holding its output open: the run must not
// wait for that process, and it must not stop it either.

#include "process/child_process.h"
#include "process/output_timing.h"
#include "window_fixture.h"

#include <algorithm>

namespace windowtest {
namespace {

class RunBackgroundTest : public MainWindowTest {
  protected:
    void run(const std::string& command) {
        form().EditDownloadpfad.setText(scratch_.path());
        form().EditBefehl.setText(command);
        click(form().BitBtnStartDownload);
    }

    ScratchFolder scratch_;
    LeftBehind background_{scratch_ / "pid"};
};

TEST_F(RunBackgroundTest, SilentHolderEndsTheRunSoonAfterTheCommand) {
    run("sleep 30 & echo $! > pid; echo started");
    EXPECT_EQ(memo(), "started\n" + closingLine);
    EXPECT_TRUE(background_.alive());
}

// Output that keeps coming after the command has ended is shown for a while (ten times a second
// for seconds), but not for ever: the holder is still there when the run has ended.
TEST_F(RunBackgroundTest, TalkativeHolderIsCutOffAfterAWhile) {
    run("(while :; do echo tick; sleep 0.1; done) & echo $! > pid; echo started");
    EXPECT_TRUE(background_.alive());
    const std::string shown = memo();
    EXPECT_NE(shown.find("started\n"), std::string::npos) << shown;
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 30) << shown;
    EXPECT_TRUE(shown.ends_with("tick\n" + closingLine)) << shown;
}

// A background process that floods the pipe from before the command ends to after it: the run
// ends, with the command's own output complete. (How much of the flood shows depends on how soon
// the command's end is seen; the bound is checked below, with a flood that starts after it.)
TEST_F(RunBackgroundTest, FloodAroundTheEndEndsTheRunWithTheCommandsOwnOutput) {
    run("( setsid sh -c 'echo $$ > pid; exec yes flood' & ); sleep 0.2; echo parent-done");
    const std::string shown = memo();
    ASSERT_NE(shown.find("parent-done\n"), std::string::npos) << shown.substr(0, 200);
    // Cut after a read, perhaps within a line: the closing line still has a line of its own.
    EXPECT_TRUE(shown.ends_with("\n" + closingLine));
}

// A background process that floods the pipe once the command has ended: the final reading
// stops after what the pipe held and one read.
TEST_F(RunBackgroundTest, FloodAfterTheEndIsCutOffAfterWhatThePipeHeld) {
    // The flood starts when the command is gone, and the command writes 100 kB of its own first.
    // Lines long enough that what the pipe holds stays within the scrollback's line bound.
    run("command=$$; ( setsid sh -c 'echo $$ > pid; while kill -0 '\"$command\"' 2>/dev/null; "
        "do sleep 0.01; done; exec yes flood-flood-flood-flood' & ); "
        "head -c 100000 /dev/zero | tr '\\0' o; "
        "echo; echo parent-done");
    const std::string shown = memo();
    const std::size_t own = shown.find("parent-done\n");
    ASSERT_NE(own, std::string::npos) << shown.substr(0, 200);
    EXPECT_EQ(std::count(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(own), 'o'),
              100000);
    const std::size_t afterTheEnd =
        shown.size() - own - std::string("parent-done\n").size() - closingLine.size();
    EXPECT_GT(afterTheEnd, 0u) << "the flood did not start";
    // Plus the line break that a cut line gets before the closing line.
    EXPECT_LE(afterTheEnd, process::ChildProcess::pipeRoom + process::output_timing::readSize + 1);
    EXPECT_TRUE(shown.ends_with("\n" + closingLine));
}

struct GroupCase {
    const char* name;
    std::string command;
    std::string shown;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.name;
}

class RunProcessGroupTest : public MainWindowTest, public ::testing::WithParamInterface<GroupCase> {
  protected:
    ScratchFolder scratch_;
};

// The command has a session, and so a process group, of its own: what it sends to its group stays
// there and does not reach this program (nor what started it).
TEST_P(RunProcessGroupTest, SignalToItsOwnGroupEndsOnlyTheCommand) {
    form().EditDownloadpfad.setText(scratch_.path());
    form().EditBefehl.setText(GetParam().command);
    click(form().BitBtnStartDownload);
    EXPECT_EQ(memo(), GetParam().shown + closingLine);
}

INSTANTIATE_TEST_SUITE_P(
    , RunProcessGroupTest,
    ::testing::Values(GroupCase{"Terminate", "kill 0; echo after", signalLine(15, "SIGTERM")},
                      GroupCase{"Interrupt", "kill -INT 0; echo after", signalLine(2, "SIGINT")},
                      GroupCase{"OnItsWayOut",
                                "trap 'kill 0' EXIT; sleep 5 & echo x; sleep 0.3; echo end",
                                "x\nend\n" + signalLine(15, "SIGTERM")}),
    nameOfTableCase<GroupCase>);

} // namespace
} // namespace windowtest
