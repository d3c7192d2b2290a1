// The checks a click on the start button makes before anything runs, and what each refusal says.

#include "window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace windowtest {
namespace {

namespace fs = std::filesystem;

enum class Outcome {
    Runs,
    Incomplete,
    ConnectionsNotNumber,
    ConnectionsOutOfRange,
    BandwidthNotNumber,
    BandwidthOutOfRange,
    InvalidFilename,
    AccessDenied,
};

// What a refusal shows: the status line, then one dialog. A null status: the line keeps its text.
struct Refusal {
    const char* status;
    const char* title;
    GtkMessageType type;
    const char* text; // the whole text, or for the error report its beginning
};

Refusal refusalOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Runs:
        break;
    case Outcome::Incomplete:
        return {incompleteStatus, "Information", GTK_MESSAGE_INFO, incompleteMessage};
    case Outcome::ConnectionsNotNumber:
        return {"Fehler: Die Verbindungen muss numerisch sein!", "", GTK_MESSAGE_INFO,
                "Fehler: Eingabe Verbindungen fehlerhaft!"};
    case Outcome::ConnectionsOutOfRange:
        return {"Fehler: Die Verbindungen muessen >=1 und <=13 sein!", "", GTK_MESSAGE_INFO,
                "Fehler: Eingabe Verbindungen fehlerhaft! (>=1 und <=13)"};
    case Outcome::BandwidthNotNumber:
        return {"Fehler: Die Bandbreite muss numerisch sein!", "", GTK_MESSAGE_INFO,
                "Fehler: Eingabe der Bandbreite fehlerhaft!"};
    case Outcome::BandwidthOutOfRange:
        return {"Fehler: Die Bandbreite muss >=1024 und <=10485760 sein!", "", GTK_MESSAGE_INFO,
                "Fehler: Eingabe Bandbreite fehlerhaft! (>=1024 und <=10485760)"};
    case Outcome::InvalidFilename:
        return {nullptr, "tidyFetchDesk", GTK_MESSAGE_ERROR, "Invalid filename.\n\n"};
    case Outcome::AccessDenied:
        return {nullptr, "tidyFetchDesk", GTK_MESSAGE_ERROR, "Access denied.\n\n"};
    }
    return {};
}

bool isErrorReport(Outcome outcome) {
    return outcome == Outcome::InvalidFilename || outcome == Outcome::AccessDenied;
}

// What the download folder field holds; all of them below the test's scratch folder, which is
// the working directory when the button is clicked.
enum class Folder { Download, Empty, Missing, Blanks, NameTooLong, PlainFile };

struct CheckCase {
    const char* name;
    Outcome outcome;
    Folder folder = Folder::Download;
    const char* address = "http://127.0.0.1/file";
    const char* command = "true";
    bool connectionsOn = true;
    const char* connections = "7";
    bool bandwidthOn = false;
    const char* bandwidth = "5242880";
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckTest : public MainWindowTest, public ::testing::WithParamInterface<CheckCase> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fs::create_directory(scratch_ / "down");
        std::ofstream(scratch_ / "file").put('\n');
        fs::current_path(scratch_.path());
    }
    std::string folderText(Folder folder) {
        switch (folder) {
        case Folder::Download:
            return scratch_ / "down/";
        case Folder::Empty:
            return "";
        case Folder::Missing:
            return scratch_ / "missing/";
        case Folder::Blanks:
            return "  ";
        case Folder::NameTooLong:
            return scratch_ / std::string(300, 'd');
        case Folder::PlainFile:
            return scratch_ / "file";
        }
        return {};
    }
    void setOption(widgets::CheckBox& box, widgets::Edit& field, bool on, const char* text) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box.widget()), on);
        field.setText(text);
    }
    // Fills the fields as the case says; the command last, since the others recompose it.
    void fillIn(const CheckCase& c) {
        DialogAnswerer tooLongTexts(acceptDefault); // a long number field gets its own dialog
        setOption(form().CheckBoxVerbindungen, form().EditVerbindungen, c.connectionsOn,
                  c.connections);
        setOption(form().CheckBoxBandbreite, form().EditBandbreite, c.bandwidthOn, c.bandwidth);
        form().EditDownloadUrl.setText(c.address);
        form().EditDownloadpfad.setText(folderText(c.folder));
        form().EditBefehl.setText(c.command);
        pump();
    }

    ScratchFolder scratch_;
};

TEST_P(CheckTest, RefusesWithItsMessagesOrRuns) {
    const CheckCase& c = GetParam();
    fillIn(c);
    const std::string statusBefore = status();
    DialogAnswerer answerer(acceptDefault);
    click(form().BitBtnStartDownload);
    pump();

    const fs::path enteredFolder =
        c.folder == Folder::Download ? fs::canonical(scratch_ / "down") : fs::path(scratch_.path());
    EXPECT_EQ(fs::current_path(), fs::canonical(enteredFolder));
    if (c.outcome == Outcome::Runs) {
        EXPECT_TRUE(answerer.seen().empty()) << answerer.seen().front().text;
        EXPECT_EQ(status(), startedStatus);
        EXPECT_EQ(memo(), closingLine);
        return;
    }
    const Refusal refusal = refusalOf(c.outcome);
    EXPECT_EQ(status(), refusal.status ? refusal.status : statusBefore);
    EXPECT_NE(memo(), closingLine); // nothing ran
    ASSERT_EQ(answerer.seen().size(), 1u);
    const DialogSeen& seen = answerer.seen()[0];
    EXPECT_EQ(seen.title, refusal.title);
    EXPECT_EQ(seen.type, refusal.type);
    EXPECT_EQ(seen.statusLine, status()); // written before the dialog opened
    if (isErrorReport(c.outcome)) {
        EXPECT_TRUE(seen.text.starts_with(refusal.text)) << seen.text;
        std::vector<std::string> buttons = seen.buttons;
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<std::string>{"Abort", "OK"}));
    } else {
        EXPECT_EQ(seen.text, refusal.text);
        EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    , CheckTest,
    ::testing::Values(
        // Completeness, and that it comes before the numbers.
        CheckCase{.name = "EmptyFolder", .outcome = Outcome::Incomplete, .folder = Folder::Empty},
        CheckCase{.name = "EmptyAddress", .outcome = Outcome::Incomplete, .address = ""},
        CheckCase{.name = "EmptyCommand", .outcome = Outcome::Incomplete, .command = ""},
        CheckCase{.name = "EmptyAddressBeforeConnections",
                  .outcome = Outcome::Incomplete,
                  .address = "",
                  .connections = "x"},
        CheckCase{
            .name = "BlanksAreNotEmpty", .outcome = Outcome::Runs, .address = " ", .command = " "},
        // A folder that cannot be entered ends the checks before anything else.
        CheckCase{.name = "MissingFolder",
                  .outcome = Outcome::InvalidFilename,
                  .folder = Folder::Missing},
        CheckCase{.name = "MissingFolderBeforeEmptyAddress",
                  .outcome = Outcome::InvalidFilename,
                  .folder = Folder::Missing,
                  .address = ""},
        CheckCase{.name = "BlanksAsFolder",
                  .outcome = Outcome::InvalidFilename,
                  .folder = Folder::Blanks},
        CheckCase{.name = "FolderNameTooLong",
                  .outcome = Outcome::InvalidFilename,
                  .folder = Folder::NameTooLong},
        CheckCase{.name = "PlainFileAsFolder",
                  .outcome = Outcome::AccessDenied,
                  .folder = Folder::PlainFile},
        // Connections.
        CheckCase{.name = "ConnectionsWithLetter",
                  .outcome = Outcome::ConnectionsNotNumber,
                  .connections = "7a"},
        CheckCase{.name = "ConnectionsWithBlankBehind",
                  .outcome = Outcome::ConnectionsNotNumber,
                  .connections = "7 "},
        CheckCase{.name = "ConnectionsEmpty",
                  .outcome = Outcome::ConnectionsNotNumber,
                  .connections = ""},
        CheckCase{.name = "ConnectionsBeyond64Bits",
                  .outcome = Outcome::ConnectionsNotNumber,
                  .connections = "99999999999999999999"},
        CheckCase{.name = "ConnectionsZero",
                  .outcome = Outcome::ConnectionsOutOfRange,
                  .connections = "0"},
        CheckCase{.name = "ConnectionsFourteen",
                  .outcome = Outcome::ConnectionsOutOfRange,
                  .connections = "14"},
        CheckCase{.name = "ConnectionsNegative",
                  .outcome = Outcome::ConnectionsOutOfRange,
                  .connections = "-3"},
        CheckCase{.name = "ConnectionsElevenDigits",
                  .outcome = Outcome::ConnectionsOutOfRange,
                  .connections = "99999999999"},
        CheckCase{.name = "ConnectionsOne", .outcome = Outcome::Runs, .connections = "1"},
        CheckCase{.name = "ConnectionsThirteen", .outcome = Outcome::Runs, .connections = "13"},
        CheckCase{.name = "ConnectionsHexadecimal", .outcome = Outcome::Runs, .connections = "$7"},
        CheckCase{.name = "ConnectionsBinary", .outcome = Outcome::Runs, .connections = "%111"},
        CheckCase{.name = "ConnectionsBlankInFront", .outcome = Outcome::Runs, .connections = " 7"},
        CheckCase{.name = "ConnectionsOffNotLookedAt",
                  .outcome = Outcome::Runs,
                  .connectionsOn = false,
                  .connections = "ab"},
        // Bandwidth.
        CheckCase{.name = "BandwidthWithLetters",
                  .outcome = Outcome::BandwidthNotNumber,
                  .bandwidthOn = true,
                  .bandwidth = "abc"},
        CheckCase{.name = "Bandwidth1023",
                  .outcome = Outcome::BandwidthOutOfRange,
                  .bandwidthOn = true,
                  .bandwidth = "1023"},
        CheckCase{.name = "Bandwidth10485761",
                  .outcome = Outcome::BandwidthOutOfRange,
                  .bandwidthOn = true,
                  .bandwidth = "10485761"},
        CheckCase{.name = "Bandwidth1024",
                  .outcome = Outcome::Runs,
                  .bandwidthOn = true,
                  .bandwidth = "1024"},
        CheckCase{.name = "Bandwidth10485760",
                  .outcome = Outcome::Runs,
                  .bandwidthOn = true,
                  .bandwidth = "10485760"},
        CheckCase{.name = "BandwidthOffNotLookedAt", .outcome = Outcome::Runs, .bandwidth = "x"},
        // Both numbers wrong: only the connections are reported.
        CheckCase{.name = "BothNotNumbers",
                  .outcome = Outcome::ConnectionsNotNumber,
                  .connections = "x",
                  .bandwidthOn = true,
                  .bandwidth = "y"},
        CheckCase{.name = "BothOutOfRange",
                  .outcome = Outcome::ConnectionsOutOfRange,
                  .connections = "0",
                  .bandwidthOn = true,
                  .bandwidth = "1"}),
    nameOfTableCase<CheckCase>);

// The program starts in a scratch folder that holds "sub/sub/".
class RelativeFolderTest : public MainWindowTest {
  protected:
    void SetUp() override {
        fs::create_directories(scratch_ / "sub/sub");
        fs::current_path(scratch_.path());
        MainWindowTest::SetUp();
    }
    ScratchFolder scratch_;
};

// A relative download folder is taken from the folder the program was started in, whichever
// folder an earlier start entered: the same text names the same folder on every start.
TEST_F(RelativeFolderTest, EveryStartEntersTheSameFolder) {
    const fs::path sub = fs::canonical(scratch_ / "sub");
    for (const char* folder : {"sub/", "sub", "./sub/"}) {
        SCOPED_TRACE(folder);
        form().EditDownloadpfad.setText(folder);
        form().EditBefehl.setText("pwd -P");
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            DialogAnswerer answerer(acceptDefault);
            click(form().BitBtnStartDownload);
            pump();
            EXPECT_TRUE(answerer.seen().empty()) << answerer.seen().front().text;
            EXPECT_EQ(memo(), sub.string() + "\n" + closingLine);
            EXPECT_EQ(fs::current_path(), sub);
        }
    }
}

// A folder that only the working directory of the moment holds is not found from the start
// folder: the start is refused and the working directory stays.
TEST_F(RelativeFolderTest, OnlyTheStartFolderIsLookedIn) {
    const fs::path sub = fs::canonical(scratch_ / "sub");
    fs::create_directory(sub / "only-here");
    form().EditDownloadpfad.setText(sub.string());
    click(form().BitBtnStartDownload);
    ASSERT_EQ(fs::current_path(), sub);

    form().EditDownloadpfad.setText("only-here/");
    DialogAnswerer answerer(acceptDefault);
    click(form().BitBtnStartDownload);
    pump();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_TRUE(answerer.seen()[0].text.starts_with("Invalid filename."))
        << answerer.seen()[0].text;
    EXPECT_EQ(fs::current_path(), sub);
}

} // namespace
} // namespace windowtest
