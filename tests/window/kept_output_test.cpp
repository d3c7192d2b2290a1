// Output that comes faster than the text area takes it: the area and what waits share one
// scrollback, and what is kept is the newest lines without a hole, as in a terminal.

#include "widgets/output_feed.h"
#include "window_fixture.h"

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

} // namespace
} // namespace windowtest
