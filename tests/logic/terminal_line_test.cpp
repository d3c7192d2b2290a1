// What a terminal shows of a command's output on one line, from the bytes real bash writes.

#include "bash_run.h"
#include "logic/terminal_line.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace logic {
namespace {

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

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TerminalLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalLineTest, ShowsWhatATerminalShows) {
    const std::string output = test_support::runBash(GetParam().script).output;
    for (const bool cut : {false, true}) {
        const Shown shown = show(output, cut);
        EXPECT_EQ(shown.ended + shown.current, GetParam().shown) << (cut ? "cut" : "whole");
    }
}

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
        Case{"TwoCharacterEscapesAreDropped", R"(printf 'a\0337b\0338c\n')", "abc\n"},
        Case{"CursorMovesAreDropped", R"(printf 'a\033[2Ab\033[5Gc\n')", "abc\n"},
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

// A line that never ends is rewritten only within its last bytes: what would grow it past its
// bound ends it, and a return goes back to the start of what follows.
TEST(TerminalLine, LineWithoutEndIsRewrittenWithinItsBound) {
    TerminalLine line(8);
    std::string ended;
    line.feed(std::string(20, 'x'), ended);
    EXPECT_EQ(ended, "xxxxxxxx\nxxxxxxxx\n");
    EXPECT_EQ(line.current(), "xxxx");
    line.feed("\ry", ended);
    EXPECT_EQ(ended, "xxxxxxxx\nxxxxxxxx\n");
    EXPECT_EQ(line.current(), "yxxx");
}

} // namespace
} // namespace logic
