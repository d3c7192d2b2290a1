// Output the text area cannot show as it comes: lines too long to lay out at every chunk, and
// more than the area keeps.

#include "widgets/output_feed.h"
#include "window_fixture.h"

#include <algorithm>
#include <fstream>

namespace windowtest {
namespace {

std::string without(std::string text, char removed) {
    text.erase(std::remove(text.begin(), text.end(), removed), text.end());
    return text;
}

std::string numbers(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) {
        out += std::to_string(i) + "\n";
    }
    return out;
}

class RunScaleTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    void run(const std::string& command) {
        form().EditBefehl.setText(command);
        click(form().BitBtnStartDownload);
    }
    // Puts the view and a selection on one line, as the user would by scrolling and dragging.
    void readLine(int line) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(memoView());
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_line(buffer, &start, line);
        end = start;
        gtk_text_iter_forward_to_line_end(&end);
        gtk_text_buffer_select_range(buffer, &start, &end);
        gint y = 0, height = 0;
        gtk_text_view_get_line_yrange(memoView(), &start, &y, &height);
        gtk_adjustment_set_value(memoScroll(), y);
    }

    ScratchFolder scratch_;
};

TEST_F(RunScaleTest, LongLineIsShownWholeOnLinesOfBoundedLength) {
    run("head -c 100000 /dev/zero | tr '\\0' x; echo; echo next");
    const std::string shown = memo();
    EXPECT_EQ(without(shown, '\n'), std::string(100000, 'x') + "next" + without(closingLine, '\n'));
    const std::vector<std::string> lines = linesOf(shown);
    EXPECT_EQ(lines.size(), 100000 / widgets::Memo::maxLineBytes + 1 + 2);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), widgets::Memo::maxLineBytes);
    }
    EXPECT_EQ(lines.end()[-2], "next");
}

// The unfinished end of a line is shown while output pauses, not only when the line ends, and
// what follows continues it.
TEST_F(RunScaleTest, UnfinishedLineShowsWhileOutputPauses) {
    const std::size_t length = widgets::Memo::maxLineBytes - 1;
    // The command waits, for long, until the test has seen the line shown.
    OnceWhen pause([&] { return memo() == std::string(length, 'x'); },
                   [&] { std::ofstream(scratch_ / "go").put('\n'); });
    run("head -c " + std::to_string(length) + " /dev/zero | tr '\\0' x; " +
        "for i in $(seq 1 2000); do [ -e go ] && break; sleep 0.01; done; echo y");
    EXPECT_TRUE(pause.done()) << "the unfinished line was not shown while output paused";
    EXPECT_EQ(memo(), std::string(length, 'x') + "y\n" + closingLine);
}

TEST_F(RunScaleTest, EndOfALongLineComesBeforeHowTheCommandEnded) {
    const std::size_t length = widgets::Memo::maxLineBytes - 1;
    run("head -c " + std::to_string(length) + " /dev/zero | tr '\\0' x; exit 3");
    EXPECT_EQ(memo(), std::string(length, 'x') + "\n" + exitStatusLine(3) + closingLine);
}

// A line redrawn in place that is wider than the line bound shows only so often; once output
// has ended, its last state shows at the next frame, not when its interval is up (an hour
// here, so that a wait for it cannot pass).
TEST_F(RunScaleTest, WideLineRedrawnInPlaceShowsAtOnceWhenOutputEnds) {
    const std::string wide(3 * widgets::Memo::maxLineBytes, 'x');
    form().MemoAnleitung.setText("");
    widgets::OutputFeed feed(form().MemoAnleitung, std::chrono::hours(1));
    feed.feed(wide);
    ASSERT_TRUE(waitUntil([&] { return feed.shown(); })) << "a wide line did not show at first";
    feed.feed("\rdone");
    feed.finish();
    EXPECT_TRUE(waitUntil([&] { return feed.shown(); })) << "the end waited for the interval";
    EXPECT_EQ(without(memo(), '\n'), "done" + wide.substr(4));
}

// A long run of blanks, such as a progress bar drawn for a wide screen: its blanks go on,
// complete, on lines that each hold a bounded run of them.
TEST_F(RunScaleTest, LongRunOfBlanksContinuesOnBoundedLines) {
    run("printf 'a'; head -c 100000 /dev/zero | tr '\\0' ' '; echo b");
    const std::string shown = memo();
    EXPECT_EQ(without(shown, '\n'),
              "a" + std::string(100000, ' ') + "b" + without(closingLine, '\n'));
    const std::vector<std::string> lines = linesOf(shown);
    EXPECT_EQ(lines.size(), 100000 / widgets::Memo::maxBlankRunBytes + 1 + 1);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), widgets::Memo::maxBlankRunBytes + 1);
    }
}

// One letter with thousands of combining marks: its marks go on, complete and in order, on
// lines that each hold a bounded run of them.
TEST_F(RunScaleTest, LongRunOfCombiningMarksContinuesOnBoundedLines) {
    constexpr int count = 5000;
    run("/usr/bin/python3 -c 'import os; os.write(1, b\"a\" + b\"\\xcc\\x81\" * " +
        std::to_string(count) + " + b\"\\n\")'");
    std::string acute;
    for (int i = 0; i < count; ++i) {
        acute += "\xCC\x81";
    }
    const std::string shown = memo();
    EXPECT_EQ(without(shown, '\n'), "a" + acute + without(closingLine, '\n'));
    const std::vector<std::string> lines = linesOf(shown);
    ASSERT_EQ(lines.size(), 2 * count / widgets::Memo::maxMarkRunBytes + 1 + 1);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), widgets::Memo::maxMarkRunBytes + (i == 0 ? 1 : 0));
    }
}

// A word wider than the area breaks between characters: there is no horizontal scroll bar to
// reach what would stick out. The sentence on the next line still breaks between its words.
struct WideWordCase {
    const char* name;
    std::string command; // writes lines that each hold a long word
    int lastCharacter;   // offset of the word's last character in the last of those lines
    int sentenceLine = 1;
    bool byCharacter = true; // the word is long enough to wrap its lines by character
};

void PrintTo(const WideWordCase& c, std::ostream* out) {
    *out << c.name;
}

class RunWideWordTest : public RunScaleTest, public ::testing::WithParamInterface<WideWordCase> {
  protected:
    GtkWrapMode wrapModeOf(int line) {
        GtkTextIter start;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(memoView()), &start, line);
        GtkTextAttributes* values = gtk_text_view_get_default_attributes(memoView());
        gtk_text_iter_get_attributes(&start, values);
        const GtkWrapMode mode = values->wrap_mode;
        gtk_text_attributes_unref(values);
        return mode;
    }
    // Each display line of the line begins a word.
    void expectBreaksBetweenWords(int line) {
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(memoView()), &iter, line);
        int displayLines = 1;
        while (gtk_text_view_forward_display_line(memoView(), &iter) &&
               gtk_text_iter_get_line(&iter) == line) {
            ++displayLines;
            GtkTextIter before = iter;
            gtk_text_iter_backward_char(&before);
            EXPECT_EQ(gtk_text_iter_get_char(&before), ' ')
                << "at " << gtk_text_iter_get_offset(&iter);
        }
        EXPECT_GT(displayLines, 2);
    }
};

TEST_P(RunWideWordTest, WrapsWithinTheAreaAndSentencesStillBreakBetweenWords) {
    const std::string sentence = "eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf "
                                 "dreizehn vierzehn fünfzehn sechzehn siebzehn achtzehn";
    run(GetParam().command + "; echo '" + sentence + "'");
    pump();
    GtkTextIter last;
    gtk_text_buffer_get_iter_at_line_offset(gtk_text_view_get_buffer(memoView()), &last,
                                            GetParam().sentenceLine - 1, GetParam().lastCharacter);
    ASSERT_EQ(gtk_text_iter_get_char(&last), '0');
    GdkRectangle character{}, visible{};
    gtk_text_view_get_iter_location(memoView(), &last, &character);
    gtk_text_view_get_visible_rect(memoView(), &visible);
    EXPECT_LE(character.x + character.width, visible.width);
    EXPECT_GT(character.y, character.height) << "the word is not on lines of the area's width";
    expectBreaksBetweenWords(GetParam().sentenceLine);
    // Pango breaks a word that does not fit in any wrap mode, but by word only at a cost that
    // grows with the square of its length.
    for (int line = 0; line <= GetParam().sentenceLine; ++line) {
        EXPECT_EQ(wrapModeOf(line) == GTK_WRAP_CHAR,
                  GetParam().byCharacter && line < GetParam().sentenceLine)
            << "line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , RunWideWordTest,
    ::testing::Values(
        WideWordCase{"Checksum", "echo sha256 $(head -c 64 /dev/zero | tr '\\0' 0) datei", 70, 1,
                     false},
        WideWordCase{"KilobytesWithoutSpace", "head -c 1000 /dev/zero | tr '\\0' 0; echo", 999},
        // Cut at the 1 KiB line bound into three lines, each of them a long word.
        WideWordCase{"LinesOfALongerWord", "head -c 3000 /dev/zero | tr '\\0' 0; echo", 951, 3}),
    nameOfTableCase<WideWordCase>);

struct BoundCase {
    const char* name;
    std::string pythonCharacter; // escaped bytes of one character, for Python
    std::string character;
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.name;
}

class RunLineBoundTest : public RunScaleTest, public ::testing::WithParamInterface<BoundCase> {};

// A character that would end past the bound starts the next line; nothing of it is lost.
TEST_P(RunLineBoundTest, CharacterAtTheBoundIsNotSplit) {
    const std::size_t before = widgets::Memo::maxLineBytes - 1;
    run("/usr/bin/python3 -c 'import os; os.write(1, b\"a\" * " + std::to_string(before) +
        " + b\"" + GetParam().pythonCharacter + "b\\n\")'");
    EXPECT_EQ(memo(), std::string(before, 'a') + "\n" + GetParam().character + "b\n" + closingLine);
}

INSTANTIATE_TEST_SUITE_P(, RunLineBoundTest,
                         ::testing::Values(BoundCase{"TwoBytes", "\\xC3\\xBC", "ü"},
                                           BoundCase{"ThreeBytes", "\\xE2\\x82\\xAC", "€"},
                                           BoundCase{"FourBytes", "\\xF0\\x9F\\x98\\x80",
                                                     "\U0001F600"}),
                         nameOfTableCase<BoundCase>);

TEST_F(RunScaleTest, ScrollbackKeepsTheNewestWholeLinesUpToItsLineBound) {
    form().MemoAnleitung.limitScrollback({.lines = 640, .bytes = 1 << 20});
    run("seq 1 5000");
    const std::string shown = memo();
    ASSERT_TRUE(shown.ends_with("\n5000\n" + closingLine)) << shown.substr(0, 100);
    const int first = std::stoi(shown);
    EXPECT_EQ(shown, numbers(first, 5000) + closingLine);
    EXPECT_LE(linesOf(shown).size(), 640u);
    EXPECT_GE(linesOf(shown).size(), 640u - 640 / 8 - 2);
}

TEST_F(RunScaleTest, ScrollbackKeepsTheNewestWholeLinesUpToItsByteBound) {
    form().MemoAnleitung.limitScrollback({.lines = 1'000'000, .bytes = 6400});
    run("seq 1 5000");
    const std::string shown = memo();
    const int first = std::stoi(shown);
    EXPECT_EQ(shown, numbers(first, 5000) + closingLine);
    EXPECT_LE(shown.size(), 6400u);
    EXPECT_GE(shown.size(), 6400u - 6400 / 8 - 10);
}

// Old lines go while the user reads further down: the view and the selection stay on that line.
TEST_F(RunScaleTest, ScrollbackKeepsTheViewAndTheSelection) {
    form().MemoAnleitung.limitScrollback({.lines = 1000, .bytes = 1 << 20});
    form().EditBefehl.setText("seq 1 300; until [ -e go ]; do sleep 0.01; done; seq 301 1100");
    OnceWhen read([this] { return memo().ends_with("\n300\n"); },
                  [this] {
                      pump(); // the lines that scrolled past get laid out while it waits
                      readLine(259);
                      std::ofstream(scratch_ / "go").put('\n');
                  });
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(read.done());
    ASSERT_NE(memo().rfind("1\n", 0), 0u) << "no lines went";
    pump();
    EXPECT_EQ(memoTopLine(), "260");
    EXPECT_EQ(memoSelection(), "260");
}

// Lines that scrolled past during the run are laid out later; then the scroll range must be the
// height of the whole text, and the view at its end.
TEST_F(RunScaleTest, ScrollRangeIsExactOnceTheRunIsOver) {
    run("seq 1 20000");
    pump();
    GtkTextIter last;
    gtk_text_buffer_get_end_iter(gtk_text_view_get_buffer(memoView()), &last);
    gint y = 0, height = 0;
    gtk_text_view_get_line_yrange(memoView(), &last, &y, &height);
    EXPECT_EQ(gtk_adjustment_get_upper(memoScroll()), y + height);
    EXPECT_EQ(gtk_adjustment_get_value(memoScroll()) + gtk_adjustment_get_page_size(memoScroll()),
              gtk_adjustment_get_upper(memoScroll()));
}

// Old lines that go at the top while the view follows the end, all of them at once when more
// output waits than the scrollback holds, move the view; that move is not the user's scroll,
// and the view goes on following the end.
TEST_F(RunScaleTest, ViewFollowsTheEndWhileOldLinesGo) {
    run("seq 1 900000");
    pump();
    EXPECT_EQ(gtk_adjustment_get_value(memoScroll()) + gtk_adjustment_get_page_size(memoScroll()),
              gtk_adjustment_get_upper(memoScroll()));
    ASSERT_TRUE(memo().ends_with("\n900000\n" + closingLine));
}

} // namespace
} // namespace windowtest
