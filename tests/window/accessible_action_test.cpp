// A button's accessible action, as a screen reader performs it: the action answers at once and
// the click follows from the main loop, so that what the click starts never runs inside the
// accessibility bus's dispatch; it follows before anything else the loop has to do, so that it
// acts on the window as it was at the press, however much output keeps the loop busy.

#include "logic/home_folder.h"
#include "toolkit_reading.h"
#include "window_fixture.h"

#include <atk/atk.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>

namespace windowtest {
namespace {

class AccessibleActionTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
#if !GTK_CHECK_VERSION(3, 0, 0)
        // GTK 2 loads its accessibility module when the desktop's settings name it; the window
        // asked for no accessible yet, so its widgets get the module's.
        gtk_settings_set_string_property(gtk_settings_get_default(), "gtk-modules", "gail", "test");
#endif
        // GTK 2's accessible objects come from its accessibility module, which only the
        // end-to-end suite loads; without it a button's accessible is one that does nothing.
        if (ATK_IS_NO_OP_OBJECT(gtk_widget_get_accessible(form().ButtonHomeDokumente.widget()))) {
            GTEST_SKIP() << "no accessible actions without the toolkit's accessibility module";
        }
    }
    static AtkAction* actionOf(GtkWidget* widget) {
        return ATK_ACTION(gtk_widget_get_accessible(widget));
    }
    static bool press(GtkWidget* widget) {
        return atk_action_do_action(actionOf(widget), 0);
    }
    // The last characters of the text area, read without copying all it holds.
    std::string memoTail(int characters) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(memoView());
        GtkTextIter start, end;
        gtk_text_buffer_get_end_iter(buffer, &end);
        start = end;
        gtk_text_iter_backward_chars(&start, characters);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
        std::string tail(text);
        g_free(text);
        return tail;
    }
    bool memoHasText() {
        return gtk_text_buffer_get_char_count(gtk_text_view_get_buffer(memoView())) > 0;
    }
    bool runEnded() {
        return memoTail(static_cast<int>(g_utf8_strlen(closingLine.c_str(), -1))) == closingLine;
    }
};

// The question of the end button, once it is open.
GtkWidget* openQuestion() {
    GtkWidget* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
            found = GTK_WIDGET(item->data);
        }
    }
    g_list_free(toplevels);
    return found;
}

GtkWidget* buttonCaptioned(GtkWidget* dialog, const std::string& caption) {
    for (GtkWidget* button : dialogButtons(dialog)) {
        if (captionOf(button) == caption) {
            return button;
        }
    }
    return nullptr;
}

// A source of the test's that runs once at the given priority, unless it is gone before. Due at
// once, it runs as an idle source of that priority would: at the first turn of the loop at
// which nothing of a higher priority is ready.
class Marker {
  public:
    Marker(int priority, std::function<void()> action)
        : action_(std::move(action)),
          source_(process::LoopSource::timeout(std::chrono::milliseconds(0), priority, &Marker::run,
                                               this)) {}
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;
    bool ran() const { return ran_; }

  private:
    static gboolean run(gpointer self) {
        auto* marker = static_cast<Marker*>(self);
        marker->ran_ = true;
        marker->action_();
        return G_SOURCE_REMOVE;
    }
    std::function<void()> action_;
    bool ran_ = false;
    process::LoopSource source_;
};

struct ClickCase {
    const char* name;
    std::function<widgets::Control&(TFormtidyFetchDesk&)> control;
    std::function<bool(TFormtidyFetchDesk&)> clicked; // what the click's handler changed
    const char* status;                               // the status line after it
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class AccessibleClickTest : public AccessibleActionTest,
                            public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AccessibleClickTest, ClickFollowsFromTheMainLoopOnce) {
    const ClickCase& test = GetParam();
    form().EditDownloadpfad.setText("/elsewhere/");
    form().StatusBar.setPanelText("");
    AtkAction* action = actionOf(test.control(form()).widget());
    int clicks = 0;
    g_signal_connect_swapped(test.control(form()).widget(), "clicked",
                             G_CALLBACK(+[](int* count) { ++*count; }), &clicks);

    ASSERT_TRUE(atk_action_do_action(action, 0));
    EXPECT_EQ(clicks, 0) << "clicked inside the action";
    EXPECT_FALSE(test.clicked(form()));
    pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(test.clicked(form()));
    EXPECT_EQ(status(), test.status);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleClickTest,
    ::testing::Values(ClickCase{"push_button",
                                [](TFormtidyFetchDesk& form) -> widgets::Control& {
                                    return form.ButtonHomeDokumente;
                                },
                                [](TFormtidyFetchDesk& form) {
                                    return form.EditDownloadpfad.text() ==
                                           logic::defaultDownloadFolder();
                                },
                                homeFolderSet},
                      ClickCase{"check_box",
                                [](TFormtidyFetchDesk& form) -> widgets::Control& {
                                    return form.CheckBoxBandbreite;
                                },
                                [](TFormtidyFetchDesk& form) {
                                    return form.CheckBoxBandbreite.checked();
                                },
                                bandwidthChanged}),
    nameOfTableCase<ClickCase>);

TEST_F(AccessibleActionTest, ButtonThatCannotBeClickedRefusesAtOnce) {
    GtkWidget* button = form().ButtonHomeDokumente.widget();
    form().EditDownloadpfad.setText("/elsewhere/");
    AtkAction* action = actionOf(button);
    gtk_widget_set_sensitive(button, FALSE);
    EXPECT_FALSE(atk_action_do_action(action, 0));
    gtk_widget_set_sensitive(button, TRUE);
    EXPECT_FALSE(atk_action_do_action(action, atk_action_get_n_actions(action)));
    pump();
    EXPECT_EQ(form().EditDownloadpfad.text(), "/elsewhere/");
}

TEST_F(AccessibleActionTest, ButtonDestroyedBeforeItsClickIsNotClicked) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* button = gtk_button_new_with_label("weg");
    gtk_container_add(GTK_CONTAINER(window), button);
    gtk_widget_show_all(window);
    int clicks = 0;
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](int* count) { ++*count; }), &clicks);
    AtkAction* action = actionOf(button);
    ASSERT_TRUE(atk_action_do_action(action, 0));
    gtk_widget_destroy(window);
    pump();
    EXPECT_EQ(clicks, 0);
}

// `yes` keeps the loop busy with output for as long as it runs. The end button pressed through
// its action opens the question, and the question's "No" pressed the same way is taken, both
// while the flood goes on.
TEST_F(AccessibleActionTest, QuestionOpensAndIsAnsweredDuringAFlood) {
    ScratchFolder scratch;
    LeftBehind flood{scratch / "pid"};
    form().EditDownloadpfad.setText(scratch.path());
    form().EditBefehl.setText("echo $$ > pid; exec yes flood");
    bool floodingWhenAnswered = false;
    OnceWhen pressEnd([this] { return memoHasText(); },
                      [this] { EXPECT_TRUE(press(form().ButtonAbbruch.widget())); });
    OnceWhen answer([] { return openQuestion() != nullptr; },
                    [] { EXPECT_TRUE(press(buttonCaptioned(openQuestion(), "No"))); });
    OnceWhen stop([this] { return status() == programGoesOn; },
                  [&] {
                      floodingWhenAnswered = flood.alive();
                      kill(flood.pid(), SIGTERM);
                  });
    // Should a press be lost, the flood still ends, and so does the run.
    const auto start = std::chrono::steady_clock::now();
    OnceWhen giveUp(
        [&] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(20); },
        [&] { kill(flood.pid(), SIGTERM); });
    click(form().BitBtnStartDownload);
    EXPECT_TRUE(answer.done()) << "no question opened";
    EXPECT_TRUE(stop.done()) << "the question was not answered";
    EXPECT_TRUE(floodingWhenAnswered);
    EXPECT_TRUE(runEnded()) << memoTail(300);
}

// Tens of MB of lines leave the text area laying out for a long while after the run: the start
// button pressed then acts before the loop has gone idle.
TEST_F(AccessibleActionTest, StartPressedAfterMuchOutputStartsAtOnce) {
    ScratchFolder scratch;
    form().EditDownloadpfad.setText(scratch.path());
    form().EditBefehl.setText("yes 'Zeile mit genau sechsundsiebzig Zeichen, damit die Menge "
                              "stimmt ....' | head -c 20000000");
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(runEnded()) << memoTail(300);
    form().EditBefehl.setText("echo zweiter Lauf");
    Marker idle(G_PRIORITY_DEFAULT_IDLE, [] {});
    struct Seen {
        GtkWidget* button;
        const Marker& idle;
        int clicks = 0;
        bool idleAtClick = false;
    } seen{form().BitBtnStartDownload.widget(), idle};
    // Before the handlers, which run the whole command.
    const guint clicked = g_signal_lookup("clicked", GTK_TYPE_BUTTON);
    const gulong hook = g_signal_add_emission_hook(
        clicked, 0,
        +[](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
            auto* state = static_cast<Seen*>(data);
            if (g_value_get_object(&values[0]) == state->button && state->clicks++ == 0) {
                state->idleAtClick = state->idle.ran();
            }
            return TRUE;
        },
        &seen, nullptr);
    ASSERT_TRUE(press(form().BitBtnStartDownload.widget()));
    EXPECT_TRUE(waitUntil([this] { return memo() == "zweiter Lauf\n" + closingLine; }));
    g_signal_remove_emission_hook(clicked, hook);
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_FALSE(seen.idleAtClick) << "the start waited until the loop went idle";
}

// The screen reader's next request, here changing the command field as the bus would hand it
// over, comes after the click: the command run is the one the field held at the press.
TEST_F(AccessibleActionTest, PressActsOnTheFieldAsItWasAtThePress) {
    ScratchFolder scratch;
    form().EditDownloadpfad.setText(scratch.path());
    form().EditBefehl.setText("echo FIRST");
    ASSERT_TRUE(press(form().BitBtnStartDownload.widget()));
    Marker nextRequest(G_PRIORITY_DEFAULT, [this] {
        atk_editable_text_set_text_contents(
            ATK_EDITABLE_TEXT(gtk_widget_get_accessible(form().EditBefehl.widget())),
            "echo SECOND");
    });
    ASSERT_TRUE(waitUntil([&] { return nextRequest.ran() && runEnded(); }));
    EXPECT_EQ(form().EditBefehl.text(), "echo SECOND");
    EXPECT_EQ(memo(), "FIRST\n" + closingLine);
}

} // namespace
} // namespace windowtest
