// Output that comes faster than the text area takes it: the area and what waits share one
// scrollback, and what is kept is the newest lines without a hole, as in a terminal.

#include "widgets/output_feed.h"
#include "window_fixture.h"

#include <gdk/gdkkeysyms.h>
#include <optional>

namespace windowtest {
namespace {

std::string numbers(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) {
        out += std::to_string(i) + "\n";
    }
    return out;
}

// Numbers one a line, from the first line on, without a gap; the first line's number.
int firstOfUnbroken(const std::string& shown) {
    const std::vector<std::string> lines = linesOf(shown);
    if (lines.empty()) {
        return 0;
    }
    const int first = std::stoi(lines.front());
    return shown == numbers(first, first + static_cast<int>(lines.size()) - 1) ? first : -1;
}

// The area's whole text right after the first insert into it while this lives.
class TextAfterInsert {
  public:
    TextAfterInsert(GtkTextView* view, std::optional<std::string>& text)
        : buffer_(gtk_text_view_get_buffer(view)), text_(text),
          handler_(g_signal_connect_after(buffer_, "insert-text",
                                          G_CALLBACK(&TextAfterInsert::inserted), this)) {}
    ~TextAfterInsert() { g_signal_handler_disconnect(buffer_, handler_); }
    TextAfterInsert(const TextAfterInsert&) = delete;
    TextAfterInsert& operator=(const TextAfterInsert&) = delete;

  private:
    static void inserted(GtkTextBuffer* buffer, GtkTextIter*, gchar*, gint, gpointer self) {
        auto* watcher = static_cast<TextAfterInsert*>(self);
        if (!watcher->text_) {
            GtkTextIter start, end;
            gtk_text_buffer_get_bounds(buffer, &start, &end);
            gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
            watcher->text_ = text;
            g_free(text);
        }
    }
    GtkTextBuffer* buffer_;
    std::optional<std::string>& text_;
    gulong handler_;
};

class KeptOutputTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().MemoAnleitung.setText("");
    }
    // Feeds the lines in reads as a pipe delivers them.
    static void feedLines(widgets::OutputFeed& feed, int first, int last) {
        constexpr int perRead = 5000;
        for (int i = first; i <= last; i += perRead) {
            feed.feed(numbers(i, std::min(last, i + perRead - 1)));
        }
    }
};

// The area shows some lines; then, while it takes nothing, more lines come than the scrollback
// holds. The area's lines are older than any of them and go first: from the first frame on it
// shows an unbroken run of the newest lines, and in the end no more than the scrollback.
TEST_F(KeptOutputTest, AreaLetsItsOlderLinesGoFirst) {
    const widgets::Memo::Scrollback bound = form().MemoAnleitung.scrollback();
    const int last = static_cast<int>(bound.lines) * 21 / 2; // past the queue's bound of old
    widgets::OutputFeed feed(form().MemoAnleitung);
    feedLines(feed, 1, 600);
    ASSERT_TRUE(waitUntil([&] { return feed.shown(); }));
    ASSERT_EQ(memo(), numbers(1, 600));

    feed.holdBack(true);
    feedLines(feed, 601, last);
    const std::string held = memo();
    EXPECT_TRUE(held.empty()) << "the area held on to lines older than those that wait";
    std::optional<std::string> firstPiece;
    {
        const TextAfterInsert seen(memoView(), firstPiece);
        feed.holdBack(false);
        ASSERT_TRUE(waitUntil([&] { return firstPiece.has_value(); }));
    }
    EXPECT_GT(firstOfUnbroken(*firstPiece), 600) << firstPiece->substr(0, 200);

    ASSERT_TRUE(waitUntil([&] { return feed.shown(); }, std::chrono::seconds(30)));
    const std::string shown = memo();
    const int first = firstOfUnbroken(shown);
    ASSERT_GT(first, 0) << "a hole in what is kept";
    EXPECT_TRUE(shown.ends_with("\n" + std::to_string(last) + "\n"));
    const auto kept = static_cast<std::size_t>(last - first + 1);
    EXPECT_LE(kept, bound.lines);
    // At most a batch of the area's and one read of the queue's short of the bound.
    EXPECT_GE(kept, bound.lines - bound.lines / 8 - 5000);
}

// Bounded by bytes as well: what waits and what is shown keep together to the byte bound.
TEST_F(KeptOutputTest, AreaAndQueueKeepTogetherWithinTheByteBound) {
    form().MemoAnleitung.limitScrollback({.lines = 1'000'000, .bytes = 64'000});
    widgets::OutputFeed feed(form().MemoAnleitung);
    feedLines(feed, 1, 10000);
    ASSERT_TRUE(waitUntil([&] { return feed.shown(); }));
    feed.holdBack(true);
    feedLines(feed, 10001, 17000);
    // 7,000 lines of 6 bytes wait, 42,000 bytes: the area keeps at most the rest.
    EXPECT_LE(memo().size(), 64'000u - 42'000u);
    EXPECT_EQ(firstOfUnbroken(memo()) + static_cast<int>(linesOf(memo()).size()), 10001);
    feed.holdBack(false);
    feed.finish();
    ASSERT_TRUE(waitUntil([&] { return feed.shown(); }));
    const std::string shown = memo();
    ASSERT_GT(firstOfUnbroken(shown), 0) << "a hole in what is kept";
    EXPECT_TRUE(shown.ends_with("\n17000\n"));
    EXPECT_LE(shown.size(), 64'000u);
}

// While the view follows pouring output it holds only its newest lines; the older ones wait
// aside, still kept.
class LinesAsideTest : public KeptOutputTest {
  protected:
    static constexpr int last = 60'000; // far more than the view's share, less than is kept

    void SetUp() override {
        KeptOutputTest::SetUp();
        feed_.emplace(form().MemoAnleitung);
        fill();
    }
    void TearDown() override {
        feed_.reset();
        KeptOutputTest::TearDown();
    }
    void fill() {
        form().MemoAnleitung.setText("");
        feedLines(*feed_, 1, last);
        ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }, std::chrono::seconds(30)));
        ASSERT_GT(form().MemoAnleitung.linesAside(), 0u);
        ASSERT_EQ(memo(), numbers(1, last));
    }
    std::string inView() {
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer(), &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer(), &start, &end, TRUE);
        std::string held = text;
        g_free(text);
        return held;
    }
    GtkTextBuffer* buffer() { return gtk_text_view_get_buffer(memoView()); }
    std::string clipboard() {
        GtkClipboard* clipboard =
            gtk_widget_get_clipboard(GTK_WIDGET(memoView()), GDK_SELECTION_CLIPBOARD);
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        std::string copied = text ? text : "";
        g_free(text);
        return copied;
    }

    std::optional<widgets::OutputFeed> feed_; // the window's area is made in SetUp
};

TEST_F(LinesAsideTest, TheViewHoldsOnlyTheNewestLines) {
    const std::string held = inView();
    EXPECT_LE(linesOf(held).size(), widgets::Memo::shownLines);
    EXPECT_TRUE(numbers(1, last).ends_with(held));
}

// Scrolled to the top of what it holds, the view gets the lines before it back, a batch at a
// time, and stays on the line it showed; scrolled there again, it gets the next batch.
TEST_F(LinesAsideTest, ScrollingToTheTopBringsTheLinesBefore) {
    std::size_t aside = form().MemoAnleitung.linesAside();
    while (aside > 0) {
        gtk_adjustment_set_value(memoScroll(), gtk_adjustment_get_lower(memoScroll()));
        const std::string top = memoTopLine();
        ASSERT_TRUE(waitUntil([&] {
            return form().MemoAnleitung.linesAside() < aside && memoTopLine() == top &&
                   gtk_adjustment_get_value(memoScroll()) > 0;
        })) << "aside: "
            << aside << ", at the top: " << memoTopLine() << " (was " << top << ")";
        aside = form().MemoAnleitung.linesAside();
    }
    EXPECT_EQ(inView(), numbers(1, last));
    EXPECT_EQ(memo(), numbers(1, last));
}

// Back at the end after looking back, the view follows the output again, and the lines it
// brought back go aside again; what is kept stays whole.
TEST_F(LinesAsideTest, BackAtTheEndTheViewFollowsAgain) {
    const std::size_t aside = form().MemoAnleitung.linesAside();
    gtk_adjustment_set_value(memoScroll(), gtk_adjustment_get_lower(memoScroll()));
    ASSERT_TRUE(waitUntil([&] { return form().MemoAnleitung.linesAside() < aside; }));
    gtk_adjustment_set_value(memoScroll(), gtk_adjustment_get_upper(memoScroll()) -
                                               gtk_adjustment_get_page_size(memoScroll()));
    pump();
    feedLines(*feed_, last + 1, last + 10'000);
    ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }, std::chrono::seconds(30)));
    const auto showsEnd = [&] {
        return gtk_adjustment_get_value(memoScroll()) + gtk_adjustment_get_page_size(memoScroll()) +
                   1 >=
               gtk_adjustment_get_upper(memoScroll());
    };
    EXPECT_TRUE(waitUntil(showsEnd)) << "the view stopped following the end";
    EXPECT_LE(linesOf(inView()).size(), widgets::Memo::shownLines);
    EXPECT_EQ(memo(), numbers(1, last + 10'000));
}

// Selected all, by its key or by selecting all the view holds (as the context menu does), the
// area copies all that it keeps.
TEST_F(LinesAsideTest, SelectingAllCopiesAllThatIsKept) {
    struct Way {
        const char* name;
        std::function<void()> selectAll;
    };
    const Way ways[] = {
        {"Ctrl+A", [&] { pressKey(GTK_WIDGET(memoView()), GDK_a, GDK_CONTROL_MASK); }},
        {"all the view holds",
         [&] {
             GtkTextIter start, end;
             gtk_text_buffer_get_bounds(buffer(), &start, &end);
             gtk_text_buffer_select_range(buffer(), &start, &end);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fill();
        gtk_widget_grab_focus(GTK_WIDGET(memoView()));
        way.selectAll();
        pressKey(GTK_WIDGET(memoView()), GDK_c, GDK_CONTROL_MASK);
        pump();
        EXPECT_EQ(clipboard(), numbers(1, last));
    }
}

// Lines that go aside and come back keep what the area made of them: the line feeds it put in
// for its layout stay out of what is copied, and a line with a long word wraps by character.
TEST_F(LinesAsideTest, LinesComeBackAsTheyWent) {
    std::string written;
    for (int i = 1; i <= 1600; ++i) {
        std::string line = "line " + std::to_string(i);
        if (i % 50 == 0) {
            line += " " + std::string(300, 'x');
        }
        while (line.size() < 1100) {
            line += " word";
        }
        written += line + "\n";
    }
    form().MemoAnleitung.setText("");
    for (std::size_t i = 0; i < written.size(); i += 65536) {
        feed_->feed(std::string_view(written).substr(i, 65536));
    }
    ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }, std::chrono::seconds(30)));
    ASSERT_GT(form().MemoAnleitung.linesAside(), 100u);
    gtk_widget_grab_focus(GTK_WIDGET(memoView()));
    pressKey(GTK_WIDGET(memoView()), GDK_a, GDK_CONTROL_MASK);
    pressKey(GTK_WIDGET(memoView()), GDK_c, GDK_CONTROL_MASK);
    pump();
    EXPECT_EQ(clipboard(), written);
    ASSERT_EQ(form().MemoAnleitung.linesAside(), 0u);

    GtkTextIter longWord;
    gtk_text_buffer_get_start_iter(buffer(), &longWord);
    ASSERT_TRUE(gtk_text_iter_forward_search(&longWord, "line 50 x", GTK_TEXT_SEARCH_TEXT_ONLY,
                                             &longWord, nullptr, nullptr));
    GtkTextAttributes* attributes = gtk_text_view_get_default_attributes(memoView());
    gtk_text_iter_get_attributes(&longWord, attributes);
    EXPECT_EQ(attributes->wrap_mode, GTK_WRAP_CHAR);
    gtk_text_attributes_unref(attributes);
}

// The user reaches the top and is back at the end before the lines asked back come: they stay
// aside, and the view stays at the end.
TEST_F(LinesAsideTest, BackAtTheEndBeforeTheLinesCome) {
    const std::size_t aside = form().MemoAnleitung.linesAside();
    GtkAdjustment* scroll = memoScroll();
    gtk_adjustment_set_value(scroll, gtk_adjustment_get_lower(scroll));
    gtk_adjustment_set_value(scroll, gtk_adjustment_get_upper(scroll) -
                                         gtk_adjustment_get_page_size(scroll));
    pump(); // what was asked back at the top would come now
    EXPECT_EQ(form().MemoAnleitung.linesAside(), aside);
    EXPECT_GE(gtk_adjustment_get_value(scroll) + gtk_adjustment_get_page_size(scroll) + 1,
              gtk_adjustment_get_upper(scroll))
        << "the view left the end; at its top: " << memoTopLine();
}

// Selected all through the context menu, which selects what the view holds, and copied after
// more output came: the copy starts with the first line kept.
TEST_F(LinesAsideTest, SelectedAllThenOutputThenCopied) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer(), &start, &end);
    gtk_text_buffer_select_range(buffer(), &start, &end);
    feedLines(*feed_, last + 1, last + 10);
    ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }));
    gtk_widget_grab_focus(GTK_WIDGET(memoView()));
    pressKey(GTK_WIDGET(memoView()), GDK_c, GDK_CONTROL_MASK);
    pump();
    EXPECT_EQ(clipboard(), numbers(1, last));
}

// Read through the accessibility interface, the area gives all it keeps, and sets nothing aside
// while output goes on: a screen reader reads what is kept, not only what the view holds.
TEST_F(LinesAsideTest, ReadThroughTheAccessibilityInterfaceGivesAllThatIsKept) {
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(memoView()));
    if (ATK_IS_NO_OP_OBJECT(accessible) || !ATK_IS_TEXT(accessible)) {
        GTEST_SKIP() << "no accessible text in the process (GTK 2 without its module: the "
                        "end-to-end suite and the bench read it there)";
    }
    EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(accessible)),
              static_cast<gint>(numbers(1, last).size()));
    gchar* read = atk_text_get_text(ATK_TEXT(accessible), 0, -1);
    EXPECT_EQ(std::string(read), numbers(1, last));
    g_free(read);
    feedLines(*feed_, last + 1, last + 10'000);
    ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }, std::chrono::seconds(30)));
    EXPECT_EQ(form().MemoAnleitung.linesAside(), 0u);
    EXPECT_EQ(memo(), numbers(1, last + 10'000));
}

// A selection stays in the view while output pours on: only the lines before it go aside.
TEST_F(LinesAsideTest, ASelectionStaysInTheView) {
    form().MemoAnleitung.setText("");
    feedLines(*feed_, 1, 1000);
    ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }));
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_line(buffer(), &start, 9);
    gtk_text_buffer_get_iter_at_line(buffer(), &end, 20);
    gtk_text_buffer_select_range(buffer(), &start, &end);
    feedLines(*feed_, 1001, last);
    ASSERT_TRUE(waitUntil([&] { return feed_->shown(); }, std::chrono::seconds(30)));
    EXPECT_EQ(memoSelection(), numbers(10, 20));
    EXPECT_LE(form().MemoAnleitung.linesAside(), 9u);
    EXPECT_EQ(memo(), numbers(1, last));
}

} // namespace
} // namespace windowtest
