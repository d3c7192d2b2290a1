// A command that leaves a process in the background holding its output open: the run must not
// wait for that process, and it must not stop it either.

#include "process/output_reader.h"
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

// A background process that floods the pipe after the command has ended: the final reading
// stops after what the pipe held and one read, with the command's own output complete.
TEST_F(RunBackgroundTest, FloodAfterTheEndIsCutOffAfterWhatThePipeHeld) {
    run("( setsid sh -c 'echo $$ > pid; exec yes flood' & ); sleep 0.2; echo parent-done");
    const std::string shown = memo();
    const std::size_t own = shown.find("parent-done\n");
    ASSERT_NE(own, std::string::npos) << shown.substr(0, 200);
    const std::size_t afterTheEnd = shown.size() - own - closingLine.size();
    // The read in which the command ended may hold flood from before its end too.
    EXPECT_LE(afterTheEnd, 65536u + 2u * process::OutputReader::readSize);
    // Cut after a read, perhaps within a line: the closing line still has a line of its own.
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
