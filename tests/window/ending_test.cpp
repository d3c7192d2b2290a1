// Ending the program: the end/abort button with its confirmation, and closing the window, both
// also while a command runs.

#include "window_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace windowtest {
namespace {

const char* const folderVariable = "TFD_ENDING_TEST_FOLDER";
// Writes a line, then waits until the test lets it go on by creating the file "go".
const char* const waitingCommand =
    "printf 'one\\n'; until [ -e go ]; do sleep 0.01; done; printf 'two\\n'";

class EndTest : public MainWindowTest {
  protected:
    // The immediate end is watched from a death-test child: a fresh run of this test binary that
    // repeats the test from its start. It must work in the folder its parent made, which it finds
    // in the environment.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* inherited = std::getenv(folderVariable)) {
            folder_ = inherited;
        } else {
            scratch_.emplace();
            folder_ = scratch_->path();
            setenv(folderVariable, folder_.c_str(), 1);
        }
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(folder_);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        unsetenv(folderVariable);
    }
    void letCommandGoOn() { std::ofstream(folder_ + "/go").put('\n'); }
    bool windowShown() { return gtk_widget_get_mapped(form().window()) != FALSE; }

    std::optional<ScratchFolder> scratch_;
    std::string folder_;
};

// How the user answers the confirmation dialog.
struct Answering {
    const char* name;
    DialogAnswerer::Choice choice;
};

void PrintTo(const Answering& c, std::ostream* out) {
    *out << c.name;
}

class EndDecliningTest : public EndTest, public ::testing::WithParamInterface<Answering> {};

TEST_P(EndDecliningTest, ProgramGoesOnWhenIdle) {
    DialogAnswerer answerer([](const DialogSeen&) { return GetParam().choice; });
    click(form().ButtonAbbruch);
    pump();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Confirmation");
    EXPECT_EQ(answerer.seen()[0].type, GTK_MESSAGE_QUESTION);
    EXPECT_EQ(answerer.seen()[0].statusLine, endRequested);
    EXPECT_EQ(answerer.seen()[0].text,
              "Hinweis: Bei Abbruch könnte der aufgerufene Befehl im Hintergrund noch aktiv sein.\n"
              "Es wird der Abbruch des Prozesses oder ein sofortiger Neustart des PC empfohlen.\n"
              "Programm abbrechen?");
    EXPECT_EQ(status(), programGoesOn);
    EXPECT_TRUE(windowShown());
    EXPECT_FALSE(application_->terminated());
}

// Each sentence on a line of its own, none of them broken in two.
TEST_F(EndTest, ConfirmationShowsThreeLines) {
    DialogAnswerer answerer([](const DialogSeen&) {
        return DialogAnswerer::Choice{Answer::Button, "No"};
    });
    click(form().ButtonAbbruch);
    pump();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].shownLines, 3);
}

TEST(EndConfirmationText, IsThreeSentencesSeparatedByCarriageReturns) {
    EXPECT_EQ(endConfirmationText.size(), 184u);
    EXPECT_EQ(std::count(endConfirmationText.begin(), endConfirmationText.end(), '\r'), 2);
    EXPECT_EQ(endConfirmationText.find('\n'), std::string_view::npos);
}

TEST_P(EndDecliningTest, RunGoesOnWhenDeclinedDuringIt) {
    DialogAnswerer answerer([](const DialogSeen&) { return GetParam().choice; });
    form().EditBefehl.setText(waitingCommand);
    OnceWhen endAbort([this] { return memo() == "one\n"; },
                      [this] {
                          click(form().ButtonAbbruch);
                          letCommandGoOn();
                      });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(endAbort.done());
    EXPECT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(memo(), "one\ntwo\n" + closingLine);
    EXPECT_EQ(status(), programGoesOn);
}

INSTANTIATE_TEST_SUITE_P(, EndDecliningTest,
                         ::testing::Values(Answering{"No", {Answer::Button, "No"}},
                                           Answering{"Escape", {Answer::Escape, ""}},
                                           Answering{"CloseBox", {Answer::CloseBox, ""}}),
                         nameOfTableCase<Answering>);

class EndConfirmingTest : public EndTest, public ::testing::WithParamInterface<Answering> {};

TEST_P(EndConfirmingTest, EndsAtOnceWithExitCodeZeroWhenIdle) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer([](const DialogSeen&) { return GetParam().choice; });
            click(form().ButtonAbbruch);
        },
        ::testing::ExitedWithCode(0), "");
}

// The run never returns: no closing line, and the command is left running on its own.
TEST_P(EndConfirmingTest, EndsAtOnceDuringARunAndLeavesTheCommandRunning) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer([](const DialogSeen&) { return GetParam().choice; });
            form().EditBefehl.setText("sleep 30 & echo $! > pid; echo started; sleep 5");
            OnceWhen endAbort([this] { return memo() == "started\n"; },
                              [this] { click(form().ButtonAbbruch); });
            click(form().BitBtnStartDownload);
        },
        ::testing::ExitedWithCode(0), "");
    LeftBehind command(folder_ + "/pid");
    EXPECT_GT(command.pid(), 0);
    EXPECT_TRUE(command.alive());
}

// With the program gone nobody reads the command's output: its next write ends it (SIGPIPE).
TEST_P(EndConfirmingTest, CommandLeftRunningEndsAtItsNextOutput) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer([](const DialogSeen&) { return GetParam().choice; });
            form().EditBefehl.setText(std::string(waitingCommand) + "; : > survived");
            OnceWhen endAbort([this] { return memo() == "one\n"; },
                              [this] { click(form().ButtonAbbruch); });
            click(form().BitBtnStartDownload);
        },
        ::testing::ExitedWithCode(0), "");
    letCommandGoOn();
    EXPECT_FALSE(waitUntil([this] { return std::ifstream(folder_ + "/survived").good(); },
                           std::chrono::seconds(2)))
        << "the command went on after writing into a pipe without reader";
}

// After a close request the run goes on, and the end/abort button still ends the program.
TEST_P(EndConfirmingTest, EndsAtOnceDuringARunAfterACloseRequest) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer([](const DialogSeen&) { return GetParam().choice; });
            form().EditBefehl.setText("sleep 30 & echo $! > pid; echo started; sleep 5");
            OnceWhen endAbort([this] { return memo() == "started\n"; },
                              [this] {
                                  requestClose(form().window());
                                  click(form().ButtonAbbruch);
                              });
            click(form().BitBtnStartDownload);
        },
        ::testing::ExitedWithCode(0), "");
    LeftBehind command(folder_ + "/pid");
    EXPECT_TRUE(command.alive());
}

INSTANTIATE_TEST_SUITE_P(, EndConfirmingTest,
                         ::testing::Values(Answering{"Yes", {Answer::Button, "Yes"}},
                                           Answering{"Enter", {Answer::Default, ""}}),
                         nameOfTableCase<Answering>);

TEST_F(EndTest, ClosingDuringARunEndsOnlyAfterIt) {
    DialogAnswerer answerer(acceptDefault);
    form().EditBefehl.setText(waitingCommand);
    bool endRequested = false;
    bool stillShown = false;
    OnceWhen close([this] { return memo() == "one\n"; },
                   [&] {
                       requestClose(form().window());
                       endRequested = application_->terminated();
                       requestClose(form().window()); // a second request changes nothing
                       pump();
                       stillShown = windowShown();
                       letCommandGoOn();
                   });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(close.done());
    EXPECT_TRUE(endRequested);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(memo(), "one\ntwo\n" + closingLine);
    EXPECT_TRUE(windowShown());
    EXPECT_TRUE(application_->terminated()); // the event loop ends as soon as it gets control
    EXPECT_TRUE(answerer.seen().empty());
}

} // namespace
} // namespace windowtest
