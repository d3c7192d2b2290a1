// What a terminal shows of a command's output on one line, from the bytes real bash writes.

#include "bash_run.h"
#include "logic/terminal_line.h"

#include <algorithm>
#include <glib.h>
#include <gtest/gtest.h>

namespace logic {
namespace {

// Collects one run's result: ended gathers the finished lines with their line feeds or layout
// breaks, feed after feed, and current is the unfinished line after the last one.
struct Shown {
    std::string ended, current;
};

// Fed whole, and a character at a time, as reads cut anywhere would give it.
Shown show(const std::string& output, bool characterByCharacter) {
    TerminalLine line;
    Shown shown;
    if (!characterByCharacter) {
        line.feed(output, shown.ended);
    } else {
        // The step is read off the lead byte, so a character stays whole while an escape sequence
        // is split over several feeds, and the line has to carry the half-read sequence along. The
        // output must be valid UTF-8, or a step could pass its end.
        for (const char* c = output.c_str(); c < output.c_str() + output.size();) {
            const char* next = g_utf8_next_char(c);
            line.feed(std::string_view(c, static_cast<std::size_t>(next - c)), shown.ended);
            c = next;
        }
    }
    shown.current = line.current();
    return shown;
}

struct Case {
    const char* name;
    const char* script; // for bash -c
    const char* shown;  // the ended lines and, after them, the line still being written
};

// GoogleTest finds this by argument-dependent lookup, so it must share the namespace of Case;
// failures then name the case instead of dumping its fields.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TerminalLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalLineTest, ShowsWhatATerminalShows) {
    // Bash runs once and both passes get the same bytes, so a case that fails only as cut points
    // at state kept between feeds.
    const std::string output = test_support::runBash(GetParam().script).output;
    for (const bool cut : {false, true}) {
        const Shown shown = show(output, cut);
        // Joining both parts leaves the place of the split unchecked: the ended "done" and the
        // current "[ 20%]" compare as one text.
        EXPECT_EQ(shown.ended + shown.current, GetParam().shown) << (cut ? "cut" : "whole");
    }
}

// The raw strings leave the backslashes to bash's printf, which takes at most three octal digits:
// \0337 is an escape and then the character 7. In EraseToTheCursorLeavesBlanks three backspaces
// take the cursor from column 6 to 3, counted from 0. The erase blanks a to d, the cursor's cell
// included, and x then goes into column 3, which gives three blanks and "xef".
INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalLineTest,
    ::testing::Values(
        Case{"ReturnOverwritesWhatFollows", R"(printf 'abc\rX\n')", "Xbc\n"},
        Case{"EraseToTheEndAfterReturn", R"(printf 'abcdef\r\033[Kxy\n')", "xy\n"},
        Case{"EraseZeroIsEraseToTheEnd", R"(printf 'abcdef\r\033[0Kz\n')", "z\n"},
        Case{"EraseToTheCursorLeavesBlanks", R"(printf 'abcdef\b\b\b\033[1Kx\n')", "   xef\n"},
        Case{"EraseTheLineKeepsTheCursorsPlace", R"(printf 'abcdef\b\b\033[2Kxy\n')", "    xy\n"},
        Case{"BackspaceMovesBackOneCharacter", R"(printf 'ab\bc\n')", "ac\n"},
        Case{"BackspaceStopsAtTheStart", R"(printf '\b\bab\n')", "ab\n"},
        Case{"ReturnAndLineFeedEndTheLine", R"(printf 'abc\r\ndef\n')", "abc\ndef\n"},
        Case{"TabStays", R"(printf 'a\tb\n')", "a\tb\n"},
        Case{"ColoursAreDropped", R"(printf '\033[31mred\033[0m\n')", "red\n"},
        Case{"TitleEndedByBellIsDropped", R"(printf '\033]0;title\atext\n')", "text\n"},
        Case{"TitleEndedByStringTerminatorIsDropped", R"(printf '\033]2;t\033\\x\n')", "x\n"},
        Case{"TwoCharacterEscapesAreDropped", R"(printf 'a\033=b\033>c\n')", "abc\n"},
        Case{"SavedColumnIsRestored", R"(printf 'abc\0337def\0338X\n')", "abcXef\n"},
        Case{"MovesToOtherLinesAreDropped", R"(printf 'a\033[2Ab\033[3Bc\033[2Jd\n')", "abcd\n"},
        Case{"BellDeleteAndOtherControlsAreDropped", R"(printf 'a\ab\177c\001d\n')", "abcd\n"},
        Case{"EndedLinesAreNeverTouched", R"(printf 'one\ntwo\r\033[Kx\n')", "one\nx\n"},
        Case{"CharactersOfOtherLengthsOverwrite", R"(printf 'a\xc3\xa9b\r\xc3\xbcx\n')",
             "\xC3\xBCxb\n"},
        Case{"MarkJoinsTheCharacterBeforeIt", R"(printf 'abc\re\xcc\x81\n')",
             "e\xCC\x81"
             "bc\n"},
        Case{"LineStillBeingWritten", R"(printf 'done\n[ 10%%]\r[ 20%%]')", "done\n[ 20%]"},
        Case{"ProgressRedrawnAThousandTimesShowsOnce",
             R"(for i in $(seq 1 1000); do printf '\r[%4d]' $i; done; printf '\n')", "[1000]\n"}));

// The rules of the line, byte sequence by byte sequence.
struct Rule {
    const char* name;
    std::string output;
    std::string shown; // the ended lines and the line still being written, breaks as '|'
};

void PrintTo(const Rule& rule, std::ostream* out) {
    *out << rule.name;
}

class TerminalLineRuleTest : public ::testing::TestWithParam<Rule> {};

std::string withBreaksShown(std::string text) {
    // A visible mark tells the area's own breaks from the output's line feeds, so an expected text
    // must not use '|' for anything else.
    std::replace(text.begin(), text.end(), layoutBreak, '|');
    return text;
}

TEST_P(TerminalLineRuleTest, ShowsWhatATerminalShows) {
    for (const bool cut : {false, true}) {
        const Shown shown = show(GetParam().output, cut);
        EXPECT_EQ(withBreaksShown(shown.ended + shown.current), GetParam().shown)
            << (cut ? "cut" : "whole");
    }
}

// Literals are split where a hex digit would follow a hex escape: \xad and b written together
// would be read as one escape. Tabs stop at every eighth column. In TabPastTheTextMoves the first
// tab only moves over the text to column 8, the second is past the text and is written, and
// columns 3 to 7 become five blanks. A wide character fills two cells, so x written into its
// second cell leaves a blank in the first. An escape before a line feed still waits after it and
// takes the t of "two" as its final character.
INSTANTIATE_TEST_SUITE_P(
    Rules, TerminalLineRuleTest,
    ::testing::Values(
        Rule{"MoveBackAndOverwrite",
             "Fortschritt 10%\x1b[3D"
             "20%\x1b[3D"
             "30%\n",
             "Fortschritt 30%\n"},
        Rule{"MoveBackThenErase", "abcdef\x1b[3D\x1b[K", "abc"},
        Rule{"MoveBackStopsAtTheStart", "ab\x1b[9Dx", "xb"},
        Rule{"MoveForwardOverEmptyCells", "ab\x1b[2Cx", "ab  x"},
        Rule{"MoveForwardOverText", "abcdef\r\x1b[2Cx\x1b[ay", "abxdyf"},
        Rule{"MoveForwardAloneWritesNothing", "ab\x1b[5C", "ab"},
        Rule{"ColumnAbsolute", "abcdef\x1b[3Gx\x1b[Gy\x1b[0Gz", "zbxdef"},
        Rule{"PositionAbsolute", "abcdef\x1b[4`x", "abcxef"},
        Rule{"EraseLineThenColumnOne", "Lade 10%\x1b[2K\x1b[1GFertig\n", "Fertig\n"},
        Rule{"EraseLineThenReturnGivesTheShortLine",
             "\r[" + std::string(5000, '.') + "]\x1b[2K\rConnection 1 finished\n",
             "Connection 1 finished\n"},
        Rule{"EraseLineKeepsTheCursorsPlace", "abcdef\b\b\x1b[2Kxy", "    xy"},
        Rule{"EraseToTheStartIncludesTheCursor", "abcdef\b\b\b\x1b[1Kx", "   xef"},
        Rule{"EraseSpelledWithZeros", "abcdef\r\x1b[00Kzyw\b\b\x1b[0001K", "  w"},
        Rule{"EraseCharacters", "abcdef\r\x1b[2X", "  cdef"},
        Rule{"ErasedCellsAtTheEndAreNoText", "abc\x1b[2D\x1b[2X", "a"},
        Rule{"ErasedCellsBeforeTextAreBlanks", "abc\r\x1b[X", " bc"},
        Rule{"EraseCharactersPastTheEnd", "abc\r\x1b[9X", ""},
        Rule{"DeleteCharacters", "abcdef\r\x1b[2P", "cdef"},
        Rule{"DeleteCharactersPastTheEnd", "abcdef\x1b[3D\x1b[9P", "abc"},
        Rule{"InsertCharacters", "abcdef\r\x1b[2@", "  abcdef"},
        Rule{"InsertCharactersThenWrite", "abcdef\r\x1b[2@xy", "xyabcdef"},
        Rule{"InsertAtTheEndIsNothing", "abc\x1b[4@", "abc"},
        Rule{"WrittenSpacesAtTheEndStay", "ab  ", "ab  "},
        Rule{"TabAtTheEndIsWritten", "a\tb\t", "a\tb\t"},
        Rule{"TabOverTextMovesWithoutWriting", "abcdefghij\r\tX", "abcdefghXj"},
        Rule{"TabPastTheTextMoves", "abc\r\t\tx", "abc     \tx"},
        Rule{"TextOverATabBreaksItIntoBlanks", "a\tb\r\x1b[3Gx", "a x     b"},
        Rule{"EraseInsideATab", "a\tb\x1b[5G\x1b[K", "a"},
        Rule{"WideCharacterTakesTwoCells",
             "\xe4\xb8\xad"
             "b\x1b[2Dx",
             " xb"},
        Rule{"WideCharacterOverwritten",
             "ab\r\xe4\xb8\xad"
             "c",
             "\xe4\xb8\xad"
             "c"},
        Rule{"MarkJoinsTheCharacterBeforeIt", "abc\re\xcc\x81\x1b[1Cx",
             "e\xcc\x81"
             "bx"},
        Rule{"MarkAtTheStartIsDropped",
             "\xcc\x81"
             "a",
             "a"},
        Rule{"ColoursAndModesAreDropped", "\x1b[1;31mred\x1b[0m\x1b[?25l\x1b(B\x1b[m", "red"},
        Rule{"CharacterSetsAreDropped", "a\x1b)0b\x1b%Gc\x1b Fd", "abcd"},
        Rule{"StringsAreDropped", "x\x1bP1;2|hidden\x1b\\y\x1b_apc\x1b\\z\x1b]0;t\x07!", "xyz!"},
        Rule{"C1ControlIsDropped",
             "a\xc2\x9b"
             "31mb",
             "a31mb"},
        Rule{"EscapeBeforeLineFeedKeepsTheLineFeed", "one\x1b\ntwo\x1b\r\n", "one\nwo\n"},
        Rule{"CancelShowsWhatFollows", "a\x1b[1\x18Kb", "aKb"},
        Rule{"VerticalTabAndFormFeedEndTheLine", "a\vb\fc", "a\nb\nc"},
        Rule{"EndedLineStays", "one\n\x1b[1A\x1b[2Ktwo", "one\ntwo"}));

// A line that never ends is rewritten only within its last bytes: what would grow it past its
// bound ends it with a break of the area's own, and a return goes back to the start of what
// follows.
TEST(TerminalLine, LineWithoutEndIsRewrittenWithinItsBound) {
    // The bound is 8 bytes and an x takes one, so 20 of them give two full lines, each ended by a
    // break, and 4 bytes left in the current line.
    TerminalLine line(8);
    std::string ended;
    line.feed(std::string(20, 'x'), ended);
    EXPECT_EQ(withBreaksShown(ended), "xxxxxxxx|xxxxxxxx|");
    EXPECT_EQ(line.current(), "xxxx");
    // The return reaches only the start of the 4 bytes still held, so y replaces the first of them
    // and the ended text stays as it was.
    line.feed("\ry", ended);
    EXPECT_EQ(withBreaksShown(ended), "xxxxxxxx|xxxxxxxx|");
    EXPECT_EQ(line.current(), "yxxx");
    // Moves, inserts and marks stay within it too.
    line.feed("\x1b[60000C!\x1b[60000@", ended);
    EXPECT_LE(line.currentBytes(), 8u);
    std::string marks;
    // Forty marks of two bytes make 80 bytes that would all join the a, so a single character
    // could outgrow the bound.
    for (int i = 0; i < 40; ++i) {
        marks += "\xcc\x81";
    }
    // The line feed gives an empty line to start from; the three cells moved over and the a take 4
    // of the 8 bytes before the first mark comes.
    line.feed("\r\n\x1b[3Ca" + marks, ended);
    EXPECT_LE(line.currentBytes(), 8u);
}

} // namespace
} // namespace logic
