// A click on the start button while a command runs starts the handler again, inside the run.

#include "window_fixture.h"

#include <fstream>

namespace windowtest {
namespace {

class RunNestedTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    void touch(const char* name) { std::ofstream(scratch_ / name).put('\n'); }

    ScratchFolder scratch_;
};

// The outer command writes its second line while the inner one runs, so that line waits in its
// pipe until the inner run is over; its third line comes while the outer run polls again.
TEST_F(RunNestedTest, SecondStartRunsToItsEndBeforeTheFirstGoesOn) {
    form().EditBefehl.setText("printf 'outer1\\n'; until [ -e go ]; do sleep 0.01; done; "
                              "printf 'outer2\\n'; : > outer_wrote; sleep 0.2; printf 'outer3\\n'");
    std::string innerShown;
    OnceWhen secondStart([this] { return memo() == "outer1\n"; },
                         [&] {
                             form().EditBefehl.setText(
                                 "until [ -e outer_wrote ]; do sleep 0.01; done; echo inner");
                             touch("go");
                             click(form().BitBtnStartDownload);
                             innerShown = memo();
                         });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(secondStart.done());
    EXPECT_EQ(innerShown, "inner\n" + closingLine);
    EXPECT_EQ(memo(), "inner\n" + closingLine + "outer2\nouter3\n" + closingLine);
    EXPECT_EQ(status(), startedStatus);
}

// The outer command goes on while an inner run shows: its 10 MB are read meanwhile, so that it
// gets to its end, which the inner command waits for. Its output follows the inner closing line,
// complete and in order.
TEST_F(RunNestedTest, OuterCommandIsReadOnWhileAnInnerRunShows) {
    constexpr std::size_t size = 10'000'000;
    form().EditBefehl.setText("printf 'outer\\n'; until [ -e go ]; do sleep 0.01; done; "
                              "head -c " +
                              std::to_string(size) + " /dev/zero | tr '\\0' a; : > outer_done");
    OnceWhen secondStart([this] { return memo() == "outer\n"; },
                         [&] {
                             form().EditBefehl.setText(
                                 "for i in $(seq 1 3000); do [ -e outer_done ] && break; "
                                 "sleep 0.01; done; [ -e outer_done ] && echo found");
                             touch("go");
                             click(form().BitBtnStartDownload);
                         });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(secondStart.done());
    const std::string shown = memo();
    const std::string inner = "found\n" + closingLine;
    ASSERT_TRUE(shown.starts_with(inner)) << shown.substr(0, 200);
    ASSERT_TRUE(shown.ends_with("\n" + closingLine));
    std::string outer =
        shown.substr(inner.size(), shown.size() - inner.size() - closingLine.size());
    std::erase(outer, '\n');
    EXPECT_EQ(outer, std::string(size, 'a'));
}

// Each run tells how its own command ended, before its own closing line.
TEST_F(RunNestedTest, EachRunTellsHowItsOwnCommandEnded) {
    form().EditBefehl.setText("printf 'outer1\\n'; until [ -e go ]; do sleep 0.01; done; "
                              "printf 'outer2\\n'; exit 4");
    std::string innerShown;
    OnceWhen secondStart([this] { return memo() == "outer1\n"; },
                         [&] {
                             form().EditBefehl.setText("echo inner; kill -TERM $$");
                             click(form().BitBtnStartDownload);
                             innerShown = memo();
                             touch("go");
                         });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(secondStart.done());
    const std::string innerEnd = "inner\n" + signalLine(15, "SIGTERM") + closingLine;
    EXPECT_EQ(innerShown, innerEnd);
    EXPECT_EQ(memo(), innerEnd + "outer2\n" + exitStatusLine(4) + closingLine);
}

TEST_F(RunNestedTest, RefusedSecondStartLeavesTheRunningCommandAlone) {
    DialogAnswerer answerer(acceptDefault);
    form().EditBefehl.setText(
        "printf 'one\\n'; until [ -e go ]; do sleep 0.01; done; printf 'two\\n'");
    OnceWhen secondStart([this] { return memo() == "one\n"; },
                         [this] {
                             form().EditDownloadUrl.setText("");
                             click(form().BitBtnStartDownload);
                             touch("go");
                         });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(secondStart.done());
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].text, incompleteMessage);
    EXPECT_EQ(memo(), "one\ntwo\n" + closingLine);
    EXPECT_EQ(status(), incompleteStatus);
}

} // namespace
} // namespace windowtest
