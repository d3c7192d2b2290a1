// The message dialogs and the report of a failure that leaves a handler.

#include "widgets/dialogs.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using Choice = DialogAnswerer::Choice;

// One row for each kind of dialog, so that the same checks can run over all of them.
struct DialogCase {
    const char* name;
    // Opens the dialog with the given text and returns its result once it has been answered.
    std::function<int(std::string_view)> open;
    const char* title;
    GtkMessageType type;
    const char* icon;                 // the picture beside the text, by its icon name
    std::vector<std::string> buttons; // left to right
    const char* focused;
    // The results expected for Enter, Escape and the close box. They differ by kind: the
    // confirmation gives Yes for Enter but Cancel, not No, for the other two, while the error
    // report gives Ok for all three, so dismissing it does not abort.
    int byDefault, byEscape, byCloseBox;
};

// Stands in the table for showMessage, which returns nothing; its row returns this value itself so
// that the comparison with the expected result holds.
const int noResult = -1;

std::vector<DialogCase> dialogCases() {
    return {
        {"information",
         widgets::showInformation,
         "Information",
         GTK_MESSAGE_INFO,
         "dialog-information",
         {"OK"},
         "OK",
         widgets::ResultOk,
         widgets::ResultCancel,
         widgets::ResultCancel},
        {"message box",
         [](std::string_view text) {
             widgets::showMessage(text);
             return noResult;
         },
         "",
         GTK_MESSAGE_INFO,
         "dialog-information",
         {"OK"},
         "OK",
         noResult,
         noResult,
         noResult},
        {"confirmation",
         widgets::askConfirmation,
         "Confirmation",
         GTK_MESSAGE_QUESTION,
         "dialog-question",
         {"No", "Yes"},
         "Yes",
         widgets::ResultYes,
         widgets::ResultCancel,
         widgets::ResultCancel},
        {"error report",
         [](std::string_view text) { return widgets::showErrorReport("tidyFetchDesk", text); },
         "tidyFetchDesk",
         GTK_MESSAGE_ERROR,
         "dialog-error",
         {"Abort", "OK"},
         "OK",
         widgets::ResultOk,
         widgets::ResultOk,
         widgets::ResultOk},
    };
}

class DialogTest : public MainWindowTest {};

TEST_F(DialogTest, KindsHaveTheirTitlesIconsButtonsAndResults) {
    for (const DialogCase& c : dialogCases()) {
        SCOPED_TRACE(c.name);
        // The first pair fixes the element type, from which the two braced ones are then built.
        // With four rows and three ways to answer, twelve dialogs are opened.
        for (const auto& way : {std::pair{Answer::Default, c.byDefault},
                                {Answer::Escape, c.byEscape},
                                {Answer::CloseBox, c.byCloseBox}}) {
            const Answer answer = way.first;
            const int expected = way.second;
            // A new answerer for each opening starts with an empty list, so exactly one entry is
            // expected below.
            DialogAnswerer answerer([answer](const DialogSeen&) { return Choice{answer, ""}; });
            EXPECT_EQ(c.open("Text"), expected) << static_cast<int>(answer);
            ASSERT_EQ(answerer.seen().size(), 1u);
            const DialogSeen& seen = answerer.seen()[0];
            EXPECT_EQ(seen.title, c.title);
            EXPECT_EQ(seen.type, c.type);
            EXPECT_EQ(seen.icon, c.icon);
            EXPECT_EQ(seen.buttons, c.buttons);
            EXPECT_EQ(seen.focusedButton, c.focused);
        }
    }
}

// The handler dialogs show each line of their text whole, however wide that makes them; the
// error report breaks a failure's message, whose length nobody knows, to fit.
TEST_F(DialogTest, HandlerDialogsKeepLinesWholeTheErrorReportWraps) {
    const std::string sentence =
        "Es wird der Abbruch des Prozesses oder ein sofortiger Neustart des PC empfohlen.";
    for (const DialogCase& c : dialogCases()) {
        SCOPED_TRACE(c.name);
        // The error report is the one row of this type, so the type is enough to tell it from the
        // handler dialogs.
        const bool report = c.type == GTK_MESSAGE_ERROR;
        DialogAnswerer answerer(acceptDefault);
        // The report gets three sentences without a line break, so more than one shown line proves
        // wrapping. The others get two sentences with one break, so exactly two lines prove that
        // neither sentence was wrapped.
        c.open(report ? sentence + " " + sentence + " " + sentence : sentence + "\r" + sentence);
        ASSERT_EQ(answerer.seen().size(), 1u);
        if (report) {
            EXPECT_GT(answerer.seen()[0].shownLines, 1);
        } else {
            EXPECT_EQ(answerer.seen()[0].shownLines, 2);
        }
    }
}

TEST_F(DialogTest, ConfirmationNoButtonGivesNo) {
    // Chooses the button by its label. No has a result of its own, unlike Escape and the close
    // box, which give Cancel.
    DialogAnswerer answerer([](const DialogSeen&) { return Choice{Answer::Button, "No"}; });
    EXPECT_EQ(widgets::askConfirmation("?"), widgets::ResultNo);
}

TEST_F(DialogTest, TextsArePlainWithNormalisedLineEnds) {
    // Markup and entities must appear as typed, and percent signs must not be taken as a format.
    // In the second row "\r", "\r\n", "\n\r" and "\n" each become one "\n": a pair counts as one
    // line end, so five letters stay on five lines.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>fett</b> &amp; &", "<b>fett</b> &amp; &"},
        {"a\rb\r\nc\n\rd\ne", "a\nb\nc\nd\ne"},
        {"%s %d %n", "%s %d %n"},
    };
    for (const auto& [given, shown] : cases) {
        DialogAnswerer answerer(acceptDefault);
        widgets::showInformation(given);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].text, shown);
    }
}

TEST_F(DialogTest, DialogsAreCentredAndBelongToTheMainWindow) {
    GtkWindow* parent = nullptr;
    GtkWindowPosition position = GTK_WIN_POS_NONE;
    // Parent and position are read inside the callback, while the dialog is still open. If no
    // message dialog were found, parent would stay null and the check below would fail.
    DialogAnswerer answerer([&](const DialogSeen&) {
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item; item = item->next) {
            if (GTK_IS_MESSAGE_DIALOG(item->data)) {
                parent = gtk_window_get_transient_for(GTK_WINDOW(item->data));
                g_object_get(item->data, "window-position", &position, nullptr);
            }
        }
        // Frees the list alone; the windows in it belong to GTK.
        g_list_free(toplevels);
        return Choice{Answer::Default, ""};
    });
    widgets::showMessage("x");
    EXPECT_EQ(parent, GTK_WINDOW(form().window()));
    EXPECT_EQ(position, GTK_WIN_POS_CENTER);
}

// A failure leaving a handler: the start button with a folder that does not exist.
class ErrorReportTest : public MainWindowTest {
  protected:
    void failInAHandler() {
        form().EditDownloadpfad.setText("/no/such/folder/");
        // Taken after the folder is set and just before the click, so a later comparison shows
        // what the click alone did to the status line.
        statusBefore = status();
        gtk_button_clicked(GTK_BUTTON(form().BitBtnStartDownload.widget()));
        pump();
    }
    void report(const char* message) {
        // Hands the exception straight to the application's handler, without a widget, so a test
        // can choose the message freely.
        application_->handleException(std::make_exception_ptr(std::runtime_error(message)));
    }
    std::string statusBefore;
};

TEST_F(ErrorReportTest, ReportShowsTheMessageWithAFullStopAndTheTwoSentences) {
    // A full stop is added unless the message already ends with one; another mark does not count,
    // so "Achtung!" becomes "Achtung!.". An empty message stays empty, and the report then begins
    // with the two line feeds.
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid filename", "Invalid filename."},
        {"schon da.", "schon da."},
        {"Achtung!", "Achtung!."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        DialogAnswerer answerer(acceptDefault);
        report(message);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].text, std::string(shown) +
                                               "\n\nPress OK to ignore and risk data corruption."
                                               "\nPress Abort to kill the program.");
    }
}

TEST_F(ErrorReportTest, OkReturnsToTheWindowAsTheHandlerLeftIt) {
    DialogAnswerer answerer(acceptDefault);
    failInAHandler();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "tidyFetchDesk");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // without comparing the fixed sentences again.
    EXPECT_EQ(answerer.seen()[0].text.rfind("Invalid filename.\n\n", 0), 0u);
    EXPECT_EQ(status(), statusBefore);
    EXPECT_TRUE(gtk_widget_get_visible(form().window()));
    // The event loop goes on: the next failure is reported again.
    failInAHandler();
    // The same answerer saw both failures, hence two entries.
    EXPECT_EQ(answerer.seen().size(), 2u);
}

TEST_F(ErrorReportTest, AbortEndsTheProgramWithExitCodeZero) {
    // In this style the child process is a fresh run of the test binary that repeats the test from
    // its start, so it sets up its own window instead of sharing the parent's connection to the X
    // server.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells the two outcomes apart: 0 when Abort ends the program, 3 when control
    // comes back from the failing handler. The empty pattern accepts any output on standard error.
    EXPECT_EXIT(
        {
            DialogAnswerer answerer([](const DialogSeen&) {
                return Choice{Answer::Button, "Abort"};
            });
            failInAHandler();
            std::exit(3); // not reached when Abort ends the program
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ErrorReportTest, AFailureWhileAReportIsShownEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second failure is raised from inside the answerer's callback, before the first dialog
    // has its answer. Had either report returned normally to the end of the block, the child would
    // exit with 3 instead of 0.
    EXPECT_EXIT(
        {
            DialogAnswerer answerer([this](const DialogSeen&) {
                report("second"); // arises while the first report is open
                return Choice{Answer::Default, ""};
            });
            report("first");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ErrorReportTest, AfterTheEndRequestTheReportGoesToStandardOutput) {
    // The end request has to come before the report, because it is what turns the report from a
    // dialog into printed text.
    application_->requestEnd();
    DialogAnswerer answerer(acceptDefault);
    ::testing::internal::CaptureStdout();
    report("Invalid filename");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(answerer.seen().empty());
    // The printed form names the exception's type, which the dialog text does not, and puts the
    // message with its full stop on a line of its own. All of it together stays within 255 bytes.
    EXPECT_NE(printed.find("runtime_error"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nInvalid filename.\n"), std::string::npos) << printed;
    EXPECT_LE(printed.size(), 255u);
}

TEST_F(MainWindowTest, ClosingTheWindowSetsTheEndRequestAndLeavesItShown) {
    requestClose(form().window());
    // Closing only records the wish to end: the window stays visible, and the status line still
    // shows the welcome text after run() has returned.
    EXPECT_TRUE(application_->terminated());
    EXPECT_TRUE(gtk_widget_get_visible(form().window()));
    application_->run(); // finds the end request at once and returns
    EXPECT_EQ(status(), welcomeStatus);
}

} // namespace
} // namespace windowtest
