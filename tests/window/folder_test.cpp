// The home Downloads button, the folder chooser and the download folder field.

#include "logic/home_folder.h"
#include "window_fixture.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest-spi.h>
#include <unistd.h>

namespace windowtest {
namespace {

namespace fs = std::filesystem;

// Drives one opening of the folder chooser. It notes where the chooser starts once it shows a
// folder and, when the test awaits one, once it shows that selection: the chooser reads its
// folder in the background and applies a selection given before only when the folder is read,
// and until then GTK 3 reports the folder itself as the selection. Then it acts: selects a
// folder (or none) and presses Open or Cancel, or types keys as a user does.
class ChooserDriver {
  public:
    using Keys = std::function<void(GtkWidget* dialog)>;
    ChooserDriver(std::string select, bool confirm, std::string awaitSelection = {})
        : select_(std::move(select)), confirm_(confirm), awaitSelection_(std::move(awaitSelection)),
          source_(process::LoopSource::timeout(std::chrono::milliseconds(20), G_PRIORITY_DEFAULT,
                                               &ChooserDriver::poll, this)) {}
    // Types `keys` into the chooser once it has started; the keys answer it.
    ChooserDriver(Keys keys, std::string awaitSelection = {})
        : ChooserDriver("", false, std::move(awaitSelection)) {
        keys_ = std::move(keys);
    }

    std::string title, startFolder, startSelection;
    bool opened = false;

  private:
    static std::string take(gchar* text) {
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }
    static GtkWidget* shownChooser() {
        GtkWidget* dialog = nullptr;
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item; item = item->next) {
            if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) &&
                gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
                dialog = GTK_WIDGET(item->data);
            }
        }
        g_list_free(toplevels);
        return dialog;
    }
    static gboolean poll(gpointer data) {
        auto* self = static_cast<ChooserDriver*>(data);
        if (GtkWidget* dialog = shownChooser()) {
            self->opened ? self->act(dialog) : self->noteStart(dialog);
        }
        return TRUE;
    }
    // Waits for the awaited selection for long, so that only a chooser that never shows it
    // fails; what it showed last is then what the test sees.
    void noteStart(GtkWidget* dialog) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        std::string folder = take(gtk_file_chooser_get_current_folder(chooser));
        std::string selection = take(gtk_file_chooser_get_filename(chooser));
        if (folder.empty() ||
            (!awaitSelection_.empty() && selection != awaitSelection_ && ++settling_ < 500)) {
            return;
        }
        opened = true;
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        startFolder = std::move(folder);
        startSelection = std::move(selection);
        if (!select_.empty()) {
            gtk_file_chooser_select_filename(chooser, select_.c_str());
        }
    }
    void act(GtkWidget* dialog) {
        if (keys_) {
            if (!typed_) {
                typed_ = true;
                keys_(dialog);
            } else if (++waitedForAnswer_ == 500) {
                // The keys did not answer it: the test fails on what the chooser gave.
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            }
            return;
        }
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        if (!select_.empty() && take(gtk_file_chooser_get_filename(chooser)) != select_) {
            // The chooser is still reading the folder; one that was busy reading another folder
            // may have dropped the selection, so it is asked for again now and then.
            if (++waitedForSelection_ % 10 == 0) {
                gtk_file_chooser_select_filename(chooser, select_.c_str());
            }
            if (waitedForSelection_ < 500) {
                return;
            }
            // It never took the selection: the test fails on what the chooser gave.
        }
        gtk_dialog_response(GTK_DIALOG(dialog),
                            confirm_ ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    }

    std::string select_;
    bool confirm_;
    std::string awaitSelection_;
    Keys keys_;
    bool typed_ = false;
    int settling_ = 0;
    int waitedForSelection_ = 0;
    int waitedForAnswer_ = 0;
    process::LoopSource source_;
};

// A start with a folder field whose name is not a file name: refused with the system's reason,
// before anything changes or runs.
void expectStartRefusedAsInvalidFilename(TFormtidyFetchDesk& form) {
    const fs::path before = fs::current_path();
    form.EditDownloadUrl.setText("http://127.0.0.1/file");
    form.EditBefehl.setText("pwd -P");
    DialogAnswerer answerer(acceptDefault);
    gtk_button_clicked(GTK_BUTTON(form.BitBtnStartDownload.widget()));
    pump();
    EXPECT_EQ(answerer.seen().size(), 1u);
    for (const DialogSeen& seen : answerer.seen()) {
        EXPECT_TRUE(seen.text.starts_with("Invalid filename.")) << seen.text;
    }
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(form.MemoAnleitung.text().find(closingLine), std::string::npos);
}

class FolderTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fs::create_directory(scratch_ / "real");
        fs::create_directory(scratch_ / "other");
        fs::create_directory_symlink(scratch_ / "real", scratch_ / "link");
    }
    void TearDown() override {
        // GTK 2 keeps the chooser's mode in a file: the next test's chooser starts afresh.
        std::error_code ignored;
        fs::remove(fs::path(g_get_user_config_dir()) / "gtk-2.0" / "gtkfilechooser.ini", ignored);
        MainWindowTest::TearDown();
    }
    void clickChooserButton() {
        gtk_button_clicked(GTK_BUTTON(form().ButtonDialogPfadsuche.widget()));
        pump();
    }
    ScratchFolder folder_;
    fs::path scratch_ = folder_.path();
};

TEST_F(FolderTest, HomeButtonSetsTheDefaultDownloadFolder) {
    form().EditDownloadpfad.setText("/elsewhere/");
    gtk_button_clicked(GTK_BUTTON(form().ButtonHomeDokumente.widget()));
    EXPECT_EQ(form().EditDownloadpfad.text(), logic::defaultDownloadFolder());
    EXPECT_EQ(status(), homeFolderSet);
    // Already there: the field does not change, the button still reports.
    int changes = 0;
    g_signal_connect_swapped(form().EditDownloadpfad.widget(), "changed",
                             G_CALLBACK(+[](int* count) { ++*count; }), &changes);
    form().StatusBar.setPanelText("");
    gtk_button_clicked(GTK_BUTTON(form().ButtonHomeDokumente.widget()));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(status(), homeFolderSet);
}

TEST_F(FolderTest, TypedPathStaysAsTyped) {
    gtk_widget_grab_focus(form().EditDownloadpfad.widget());
    gtk_editable_select_region(GTK_EDITABLE(form().EditDownloadpfad.widget()), 0, -1);
    typeText(form().EditDownloadpfad.widget(), "/srv/ohne");
    EXPECT_EQ(form().EditDownloadpfad.text(), "/srv/ohne");
    EXPECT_EQ(status(), folderChanged);
}

TEST_F(FolderTest, ChooserStartsAtRootAndGivesTheResolvedPathWithASlash) {
    ChooserDriver driver((scratch_ / "link").string(), true);
    clickChooserButton();
    ASSERT_TRUE(driver.opened);
    EXPECT_EQ(driver.title, "Select Directory");
    EXPECT_EQ(driver.startFolder, "/");
    EXPECT_EQ(form().EditDownloadpfad.text(), (scratch_ / "real").string() + "/");
    EXPECT_EQ(status(), chosenWithDialog);
}

TEST_F(FolderTest, RootFolderGivesTwoSlashes) {
    ChooserDriver driver("", true); // opens at "/" and takes it
    clickChooserButton();
    EXPECT_EQ(form().EditDownloadpfad.text(), "//");
}

TEST_F(FolderTest, CancelChangesNothingButTheNextOpeningStartsAtItsSelection) {
    const std::string fieldBefore = form().EditDownloadpfad.text();
    const std::string statusBefore = status();
    {
        ChooserDriver driver((scratch_ / "other").string(), false);
        clickChooserButton();
    }
    EXPECT_EQ(form().EditDownloadpfad.text(), fieldBefore);
    EXPECT_EQ(status(), statusBefore);
    ChooserDriver driver("", false, (scratch_ / "other").string());
    clickChooserButton();
    EXPECT_EQ(driver.startFolder, scratch_.string());
    EXPECT_EQ(driver.startSelection, (scratch_ / "other").string());
}

// A keyboard user: a path typed into the chooser's location field, through a symbolic link,
// then, after the field was set otherwise, the chooser opened again and Return pressed at once:
// the next opening starts at the folder typed, and Return takes it.
TEST_F(FolderTest, ReturnInTheNextOpeningTakesTheFolderTypedBefore) {
    const std::string typed = (scratch_ / "link").string();
    {
        ChooserDriver driver([&](GtkWidget* dialog) {
            pressKey(dialog, GDK_l, GDK_CONTROL_MASK);
            typeText(dialog, typed);
            pressKey(dialog, GDK_Return);
        });
        clickChooserButton();
        ASSERT_TRUE(driver.opened);
    }
    const std::string chosen = (scratch_ / "real").string() + "/";
    ASSERT_EQ(form().EditDownloadpfad.text(), chosen);
    gtk_button_clicked(GTK_BUTTON(form().ButtonHomeDokumente.widget()));
    ASSERT_EQ(form().EditDownloadpfad.text(), logic::defaultDownloadFolder());

    ChooserDriver driver([](GtkWidget* dialog) { pressKey(dialog, GDK_Return); }, typed);
    clickChooserButton();
    EXPECT_EQ(driver.startSelection, typed);
    EXPECT_EQ(form().EditDownloadpfad.text(), chosen);
    EXPECT_EQ(status(), chosenWithDialog);
}

// A keyboard user in a chooser opened again: Ctrl+L and a path typed there take that folder,
// not the one the chooser opened with.
TEST_F(FolderTest, PathTypedInTheNextOpeningIsTaken) {
    const std::string first = (scratch_ / "real").string();
    {
        ChooserDriver driver(first, true);
        clickChooserButton();
        ASSERT_TRUE(driver.opened);
    }
    ASSERT_EQ(form().EditDownloadpfad.text(), first + "/");

    const std::string typed = (scratch_ / "other").string();
    ChooserDriver driver(
        [&](GtkWidget* dialog) {
            pressKey(dialog, GDK_l, GDK_CONTROL_MASK);
            typeText(dialog, typed);
            pressKey(dialog, GDK_Return);
        },
        first);
    clickChooserButton();
    EXPECT_EQ(driver.startSelection, first);
    EXPECT_EQ(form().EditDownloadpfad.text(), typed + "/");
    EXPECT_EQ(status(), chosenWithDialog);
}

// A folder whose name is not valid UTF-8 cannot go into the field as it is. The field shows it
// as the desktop does, with U+FFFD for the bytes it cannot read: a start then finds no such
// folder and says so, rather than entering "caf", which dropping the byte would name.
TEST_F(FolderTest, ChosenNameThatIsNotUtf8NeverNamesAnotherFolder) {
    const std::string latin1 = "caf\xE9";
    fs::create_directory(scratch_ / latin1);
    fs::create_directory(scratch_ / "caf");
    {
        ChooserDriver driver((scratch_ / latin1).string(), true);
        clickChooserButton();
        ASSERT_TRUE(driver.opened);
    }
    const std::string shown = (scratch_ / "caf\xEF\xBF\xBD").string() + "/";
    EXPECT_EQ(form().EditDownloadpfad.text(), shown);
    EXPECT_EQ(status(), chosenWithDialog);

    expectStartRefusedAsInvalidFilename(form());
}

// Runs the checks in a death-test child, which reports nothing of its own: each failure goes to
// standard error, which the parent shows, and the exit code tells whether there was any.
[[noreturn]] void exitWithFailuresOf(const std::function<void()>& checks) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        checks();
    }
    for (int i = 0; i < failures.size(); ++i) {
        const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() ? failure.file_name() : "?",
                     failure.line_number(), failure.message());
    }
    std::fflush(stderr);
    _exit(failures.size() == 0 ? 0 : 1);
}

// A home folder whose name is not valid UTF-8. The home folder is read once per process, so the
// window that sees it is a death-test child: this test run again, with HOME set by its parent.
class ForeignHomeTest : public MainWindowTest {
  protected:
    static constexpr const char* homeVariable = "TFD_FOREIGN_HOME_TEST_FOLDER";
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (folder_.made()) {
            // The home folder as it is, and as dropping its bad byte would name it: a field
            // that held either would let a start enter it.
            fs::create_directories(scratch_ / "h\xE9me" / "Downloads");
            fs::create_directories(scratch_ / "hme" / "Downloads");
        }
        MainWindowTest::SetUp();
        // Set after the window is made: the fixture gives the process its own home at its first
        // window, and the child inherits this one.
        savedHome_ = std::getenv("HOME");
        setenv("HOME", (scratch_ / "h\xE9me").c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", savedHome_.c_str(), 1);
        MainWindowTest::TearDown();
    }
    // What the child sees of the window it made with the foreign home folder.
    void checkTheWindow() {
        const std::string shown = (scratch_ / "h\xEF\xBF\xBDme").string() + "/Downloads/";
        GtkWidget* field = form().EditDownloadpfad.widget();
        paintedColors(field); // the field laid out and drawn
        EXPECT_EQ(form().EditDownloadpfad.text(), shown);
        EXPECT_EQ(status(), welcomeStatus);

        form().EditDownloadpfad.setText("/elsewhere/");
        click(form().ButtonHomeDokumente);
        EXPECT_EQ(form().EditDownloadpfad.text(), shown);
        EXPECT_EQ(status(), homeFolderSet);

        expectStartRefusedAsInvalidFilename(form());

        // BackSpace at the end, then over the U+FFFD, as the user edits the field. The focus
        // first: taking it selects the whole text.
        gtk_widget_grab_focus(field);
        gtk_editable_set_position(GTK_EDITABLE(field), -1);
        pressKey(field, GDK_BackSpace);
        EXPECT_EQ(form().EditDownloadpfad.text(), shown.substr(0, shown.size() - 1));
        const auto afterReplacement = g_utf8_strlen((scratch_ / "h\xEF\xBF\xBD").c_str(), -1);
        gtk_editable_set_position(GTK_EDITABLE(field), static_cast<gint>(afterReplacement));
        pressKey(field, GDK_BackSpace);
        EXPECT_EQ(form().EditDownloadpfad.text(), (scratch_ / "hme/Downloads").string());
        paintedColors(field);
        pump();
        EXPECT_TRUE(loggedWarnings().empty()) << "GTK complained: " << loggedWarnings().front();
    }

    // The child finds its parent's folder through the variable.
    ScratchFolder folder_{homeVariable};
    fs::path scratch_ = folder_.path();
    std::string savedHome_;
};

// The field shows the home folder as the desktop does, a start refuses it as it refuses such a
// chosen folder, and neither showing nor editing it makes GTK or Pango complain.
TEST_F(ForeignHomeTest, HomeFolderShowsAsTheDesktopShowsItAndNamesNoFolder) {
    EXPECT_EXIT(exitWithFailuresOf([this] { checkTheWindow(); }), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace windowtest
