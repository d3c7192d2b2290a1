// Output that comes faster than the text area takes it: the area and what waits share one
// scrollback, and what is kept is the newest lines without a hole, as in a terminal.

#include "widgets/output_feed.h"
#include "window_fixture.h"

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
    EXPECT_EQ(memo(), "") << "the area held on to lines older than those that wait";
    feed.holdBack(false);
    ASSERT_TRUE(waitUntil([&] { return !memo().empty(); }));
    const std::string firstFrame = memo();
    EXPECT_GT(firstOfUnbroken(firstFrame), 600) << firstFrame.substr(0, 200);

    ASSERT_TRUE(waitUntil([&] { return feed.shown(); }, std::chrono::seconds(30)));
    const std::string shown = memo();
    const int first = firstOfUnbroken(shown);
    ASSERT_GT(first, 0) << "a hole in what is kept";
    EXPECT_TRUE(shown.ends_with("\n" + std::to_string(last) + "\n"));
    const auto kept = static_cast<std::size_t>(last - first + 1);
    EXPECT_LE(kept, bound.lines);
    // At most a batch of the area's and one read of the queue's short of the bound.
    EXPECT_GE(kept, bound.lines - bound.lines / 64 - 5000);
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
