// What the user does in the text area while a command runs: output always goes to the end, in
// order, and the user's caret, selection and view stay the user's.

#include "process/output_timing.h"
#include "toolkit_reading.h"
#include "widgets/output_feed.h"
#include "window_fixture.h"

#include <fstream>
#include <gdk/gdkkeysyms.h>
#include <thread>

namespace windowtest {
namespace {

std::string numbered(const char* prefix, int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) {
        out += prefix + std::to_string(i) + "\n";
    }
    return out;
}

// A command that shows its first lines and then waits for the file "go" before it goes on.
std::string afterGo(const std::string& first, const std::string& then) {
    return first + "; until [ -e go ]; do sleep 0.01; done; " + then;
}

class RunUserTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    void go() { std::ofstream(scratch_ / "go").put('\n'); }
    bool viewShowsTheEnd() {
        return gtk_adjustment_get_value(memoScroll()) + gtk_adjustment_get_page_size(memoScroll()) +
                   1 >=
               gtk_adjustment_get_upper(memoScroll());
    }
    ScratchFolder scratch_;
};

struct Key {
    guint keyval;
    GdkModifierType modifiers = GdkModifierType(0);
};

struct UserCase {
    const char* name;
    std::vector<Key> keys; // pressed in the text area once the first line is shown
    bool click;            // and a click on the start of the first line
    std::string selected;  // what is selected after the run
};

void PrintTo(const UserCase& c, std::ostream* out) {
    *out << c.name;
}

class RunUserActionTest : public RunUserTest, public ::testing::WithParamInterface<UserCase> {};

TEST_P(RunUserActionTest, OutputGoesToTheEndAndTheSelectionStays) {
    const std::string lines = numbered("line ", 1, 40);
    form().EditBefehl.setText(
        afterGo("printf 'first\\n'", "for i in $(seq 1 40); do echo line $i; sleep 0.005; done"));
    std::string selectedWhileRunning;
    OnceWhen act([this] { return memo() == "first\n"; },
                 [this] {
                     if (GetParam().click) {
                         clickInWindow(gtk_text_view_get_window(memoView(), GTK_TEXT_WINDOW_TEXT),
                                       0, 2);
                     }
                     for (const Key& key : GetParam().keys) {
                         pressKey(GTK_WIDGET(memoView()), key.keyval, key.modifiers);
                     }
                     go();
                 });
    OnceWhen midway([this] { return memo().find("line 20\n") != std::string::npos; },
                    [&] { selectedWhileRunning = memoSelection(); });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(act.done());
    EXPECT_EQ(memo(), "first\n" + lines + closingLine);
    EXPECT_EQ(selectedWhileRunning, GetParam().selected);
    EXPECT_EQ(memoSelection(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    , RunUserActionTest,
    ::testing::Values(UserCase{"Nothing", {}, false, ""}, UserCase{"Click", {}, true, ""},
                      UserCase{"ArrowKeys", {{GDK_Up}, {GDK_Right}, {GDK_Right}}, false, ""},
                      UserCase{"SelectAll", {{GDK_a, GDK_CONTROL_MASK}}, false, "first\n"},
                      UserCase{"ClickAndShiftSelection",
                               {{GDK_Right, GDK_SHIFT_MASK}, {GDK_Right, GDK_SHIFT_MASK}},
                               true,
                               "fi"}),
    nameOfTableCase<UserCase>);

// The user scrolls up to read while output keeps coming: the view stays there; back at the end,
// it follows the end again.
TEST_F(RunUserTest, ViewFollowsTheEndOnlyWhileItShowsTheEnd) {
    form().EditBefehl.setText(
        afterGo("seq 1 300", "seq 301 600; until [ -e go2 ]; do sleep 0.01; done; seq 601 900"));
    double scrolledTo = -1;
    // Only once the view has laid out enough of the lines to scroll up to 100: before, the
    // scroll range ends where laying out has got to, and 100 may be at its end.
    OnceWhen scrollUp(
        [this] {
            return memo().ends_with("\n300\n") &&
                   gtk_adjustment_get_upper(memoScroll()) >
                       100 + gtk_adjustment_get_page_size(memoScroll()) + 1;
        },
        [&] {
            gtk_adjustment_set_value(memoScroll(), 100);
            scrolledTo = gtk_adjustment_get_value(memoScroll());
            go();
        });
    double keptAt = -1;
    OnceWhen backToTheEnd([this] { return memo().ends_with("\n600\n"); },
                          [&] {
                              keptAt = gtk_adjustment_get_value(memoScroll());
                              gtk_adjustment_set_value(
                                  memoScroll(), gtk_adjustment_get_upper(memoScroll()) -
                                                    gtk_adjustment_get_page_size(memoScroll()));
                              std::ofstream(scratch_ / "go2").put('\n');
                          });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(backToTheEnd.done());
    EXPECT_EQ(scrolledTo, 100);
    EXPECT_EQ(keptAt, 100) << "the view moved while the user read";
    EXPECT_EQ(memo(), numbered("", 1, 900) + closingLine);
    pump();
    EXPECT_TRUE(viewShowsTheEnd()) << "the view stopped following the end";
}

// Lines that went past unseen are laid out after they were shown, and the view keeps its first
// line in place: through thousands of lines the view must still end at the end, not wherever it
// was pushed to.
TEST_F(RunUserTest, ViewFollowsTheEndThroughALongRun) {
    form().EditBefehl.setText(afterGo("seq 1 20000; sleep 0.3; touch shown", "true"));
    bool showedTheEnd = false;
    OnceWhen shown([this] { return std::ifstream(scratch_ / "shown").good(); },
                   [&] {
                       showedTheEnd = viewShowsTheEnd();
                       go();
                   });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(shown.done());
    EXPECT_TRUE(showedTheEnd) << "the view stopped following the end";
}

// A flood of output shown through a feed, with a key press queued among the window system's
// events as the keyboard's would come, in a piece of a frame after the first (which ends once
// the text is taller than the view). Records how much output the area held when the key was
// pressed, when the field took it and when the field was next drawn.
class KeyDuringFloodTest : public RunUserTest {
  protected:
    struct Seen {
        GtkWidget* field;
        GtkTextBuffer* buffer;
        std::chrono::microseconds holdAtAnswer;
        int atPress = -1;
        int atAnswer = -1;
        int atDraw = -1;
    };
    // `holdAtAnswer` keeps the loop busy once the field has taken the key, as a slow handler
    // would: the next frame and the field's redraw are then due together.
    Seen flood(std::chrono::microseconds holdAtAnswer) {
        Seen seen{form().EditDownloadUrl.widget(), gtk_text_view_get_buffer(memoView()),
                  holdAtAnswer};
        const gulong inserts = g_signal_connect_after(
            seen.buffer, "insert-text",
            G_CALLBACK(+[](GtkTextBuffer* buffer, GtkTextIter*, gchar*, gint, Seen* state) {
                if (state->atPress < 0 && gtk_text_buffer_get_char_count(buffer) > 100'000) {
                    state->atPress = gtk_text_buffer_get_char_count(buffer);
                    queueKey(state->field, GDK_x);
                }
            }),
            &seen);
        const gulong changes =
            g_signal_connect(seen.field, "changed", G_CALLBACK(+[](GtkWidget*, Seen* state) {
                                 if (state->atAnswer < 0) {
                                     state->atAnswer =
                                         gtk_text_buffer_get_char_count(state->buffer);
                                     std::this_thread::sleep_for(state->holdAtAnswer);
                                 }
                             }),
                             &seen);
        const gulong draws = g_signal_connect_after(
            seen.field, drawnSignal, G_CALLBACK(+[](GtkWidget*, void*, Seen* state) {
                if (state->atAnswer >= 0 && state->atDraw < 0) {
                    state->atDraw = gtk_text_buffer_get_char_count(state->buffer);
                }
                return FALSE;
            }),
            &seen);
        form().MemoAnleitung.setText("");
        const std::string flood =
            numbered("output line of a flood, on and on and on, number ", 1, 8000);
        {
            widgets::OutputFeed feed(form().MemoAnleitung);
            feed.feed(flood);
            EXPECT_TRUE(waitUntil([&] { return feed.shown() && seen.atDraw >= 0; }));
        }
        for (auto [object, handler] : {std::pair<void*, gulong>{seen.buffer, inserts},
                                       {seen.field, changes},
                                       {seen.field, draws}}) {
            g_signal_handler_disconnect(object, handler);
        }
        EXPECT_EQ(form().MemoAnleitung.text(), flood) << "output went missing";
        return seen;
    }
};

// The press is answered after the piece at hand, before the rest of the frame's work.
TEST_F(KeyDuringFloodTest, KeyPressDuringAFrameIsAnsweredAfterThePieceAtHand) {
    const Seen seen = flood(std::chrono::microseconds(0));
    ASSERT_GE(seen.atAnswer, 0) << "the key press was not answered";
    EXPECT_EQ(seen.atAnswer, seen.atPress) << "the key press waited for more output";
}

// When the next frame is due as the field is to be drawn, the field is drawn first: what the
// user typed shows before the next frame's work, not after it.
TEST_F(KeyDuringFloodTest, FieldIsDrawnBeforeAFrameThatIsDueWithIt) {
    const Seen seen = flood(3 * process::output_timing::frame);
    ASSERT_GE(seen.atDraw, 0) << "the field was not drawn";
    EXPECT_EQ(seen.atDraw, seen.atAnswer) << "output went in before the field was drawn";
}

// Output scrolls the view once a frame; what came since is still followed once it is laid out,
// unless the user has scrolled away.
class ScrollPerFrameTest : public RunUserTest {
  protected:
    // Ends with output the view has not scrolled to.
    void appendTwiceWithinAFrame() {
        widgets::Memo& area = form().MemoAnleitung;
        area.setText("");
        area.showOutput(logic::AreaEdit::lines(numbered("", 1, 300)));
        area.followOutput();
        pump(); // laid out, at the end
        area.showOutput(logic::AreaEdit::lines(numbered("", 301, 310)));
        area.showOutput(logic::AreaEdit::lines(numbered("", 311, 320)));
    }
    void pumpForAWhile() {
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    bool lineIsInView(int line) {
        GtkTextIter start;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(memoView()), &start, line);
        gint y = 0, height = 0;
        gtk_text_view_get_line_yrange(memoView(), &start, &y, &height);
        const double top = gtk_adjustment_get_value(memoScroll());
        return y >= top && y + height <= top + gtk_adjustment_get_page_size(memoScroll());
    }
};

TEST_F(ScrollPerFrameTest, OutputWithinAFrameIsFollowedToTheEnd) {
    appendTwiceWithinAFrame();
    pumpForAWhile();
    EXPECT_TRUE(viewShowsTheEnd());
    EXPECT_TRUE(lineIsInView(319)) << "the last line of output is not in view";
}

TEST_F(ScrollPerFrameTest, OutputWithinAFrameLeavesTheViewWhereTheUserPutIt) {
    appendTwiceWithinAFrame();
    gtk_adjustment_set_value(memoScroll(), 100);
    pumpForAWhile();
    EXPECT_EQ(gtk_adjustment_get_value(memoScroll()), 100);
}

// Following the output draws nothing by itself: what the scroll uncovers is drawn with the
// window's next redraw, once, and not first within the scroll.
TEST_F(ScrollPerFrameTest, FollowingTheOutputLeavesTheDrawingToTheRedraw) {
    appendTwiceWithinAFrame();
    int draws = 0;
    const gulong drawn =
        g_signal_connect(memoView(), drawnSignal, G_CALLBACK(+[](GtkWidget*, gpointer, int* count) {
                             ++*count;
                             return FALSE;
                         }),
                         &draws);
    form().MemoAnleitung.followOutput();
    EXPECT_EQ(draws, 0) << "the scroll drew the view itself";
    EXPECT_TRUE(waitUntil([&] { return draws > 0; })) << "the view was not drawn after the scroll";
    g_signal_handler_disconnect(memoView(), drawn);
    pumpForAWhile();
    EXPECT_TRUE(lineIsInView(319)) << "the last line of output is not in view";
}

// A scroll of the user's that comes right after output scrolled the view, before events are
// handled, is the user's: neither that scroll nor the next output takes the view back.
TEST_F(ScrollPerFrameTest, ScrollOfTheUserRightAfterOutputStays) {
    widgets::Memo& area = form().MemoAnleitung;
    area.setText("");
    area.showOutput(logic::AreaEdit::lines(numbered("", 1, 300)));
    area.followOutput();
    pumpForAWhile(); // laid out, at the end
    area.showOutput(logic::AreaEdit::lines(numbered("", 301, 310)));
    area.followOutput();
    gtk_adjustment_set_value(memoScroll(), 100);
    pump();
    EXPECT_EQ(gtk_adjustment_get_value(memoScroll()), 100) << "the view went back to the end";
    area.showOutput(logic::AreaEdit::lines(numbered("", 311, 320)));
    area.followOutput();
    pumpForAWhile();
    EXPECT_EQ(gtk_adjustment_get_value(memoScroll()), 100) << "the next output took the view";
}

// Lines that wrap onto many rows: a scroll of the user's within the line at the top of the view
// is the user's too, though the same line stays at the top.
TEST_F(ScrollPerFrameTest, ScrollOfTheUserWithinALongLineStays) {
    widgets::Memo& area = form().MemoAnleitung;
    area.setText("");
    std::string words;
    for (int i = 0; i < 600; ++i) {
        words += "word ";
    }
    std::string lines;
    for (int i = 0; i < 20; ++i) {
        lines += words + "\n";
    }
    area.showOutput(logic::AreaEdit::lines(lines));
    area.followOutput();
    pumpForAWhile(); // laid out, at the end
    ASSERT_TRUE(viewShowsTheEnd());
    const double put = gtk_adjustment_get_value(memoScroll()) - 3;
    gtk_adjustment_set_value(memoScroll(), put);
    pump();
    area.showOutput(logic::AreaEdit::lines(words + "\n"));
    area.followOutput();
    pumpForAWhile();
    EXPECT_EQ(gtk_adjustment_get_value(memoScroll()), put) << "the output took the view";
}

// The window can close while the view glides to the end of a scroll. GTK 3 then sets the end of
// the glide itself, and a move of the view that this brings (lines laid out on the way keep the
// first line in place) ended the glide a second time, a GLib critical.
TEST_F(ScrollPerFrameTest, ClosingWhileTheViewGlidesToTheEndRaisesNothing) {
    widgets::Memo& area = form().MemoAnleitung;
    area.setText("");
    area.showOutput(logic::AreaEdit::lines(numbered("line ", 1, 2000)));
    pump();
    gtk_adjustment_set_value(memoScroll(), 0);
    pump();
    // Stands in for a line laid out as the view unmaps, above the lines it shows.
    const gulong moves = g_signal_connect(
        memoScroll(), "value-changed", G_CALLBACK(+[](GtkAdjustment* scroll, GtkWidget* view) {
            if (!gtk_widget_get_mapped(view)) {
                gtk_adjustment_set_value(scroll, gtk_adjustment_get_value(scroll) - 1);
            }
        }),
        memoView());
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(memoView());
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_view_scroll_mark_onscreen(memoView(),
                                       gtk_text_buffer_create_mark(buffer, nullptr, &end, FALSE));
    // Under way; where the toolkit does not glide, the view is at the end at once.
    ASSERT_TRUE(waitUntil([this] { return gtk_adjustment_get_value(memoScroll()) > 0; }));
    gtk_widget_hide(form().window());
    pump();
    g_signal_handler_disconnect(memoScroll(), moves);
}

} // namespace
} // namespace windowtest
