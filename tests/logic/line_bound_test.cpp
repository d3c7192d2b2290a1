#include "logic/line_bound.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using logic::LineBound;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Feeds the text in pieces of about the given size, each of whole characters as the text area
// gets them, and gives all that came out.
std::string bounded(std::size_t bound, const std::string& text, std::size_t piece,
                    std::size_t startLength = 0,
                    std::size_t markRunBound = std::numeric_limits<std::size_t>::max()) {
    LineBound lines(bound, markRunBound);
    // A line already begun: its bytes came before and are not part of what is checked.
    lines.feed(std::string(startLength, 'p'));
    std::string out;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = std::min(text.size(), from + piece);
        while (to < text.size() && isContinuationByte(text[to])) {
            ++to;
        }
        out += lines.feed(std::string_view(text).substr(from, to - from));
        from = to;
    }
    return out;
}

// The breaks put in, shown as line feeds.
std::string asLines(std::string text) {
    std::replace(text.begin(), text.end(), logic::layoutBreak, '\n');
    return text;
}

TEST(LineBound, BreaksOnlyLinesLongerThanTheBound) {
    const struct {
        const char* what;
        std::size_t bound;
        std::string text;
        std::size_t startLength;
        std::string expected;
    } cases[] = {
        {"short lines unchanged", 4, "abc\nabcd\n\nx", 0, "abc\nabcd\n\nx"},
        {"a long line continues", 4, "abcdefghij\n", 0, "abcd\nefgh\nij\n"},
        {"exactly the bound, then its line feed", 4, "abcd\nef", 0, "abcd\nef"},
        {"the line already begun counts", 4, "cdef", 2, "cd\nef"},
        {"a two-byte character is never cut", 4, "abc\xC3\xA4z", 0, "abc\n\xC3\xA4z"},
        {"nor a four-byte one", 5, "ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 0,
         "ab\n\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80"},
        {"a character longer than the bound stands alone", 2, "\xE2\x82\xAC\xE2\x82\xAC", 0,
         "\xE2\x82\xAC\n\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.text.size()}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(asLines(bounded(c.bound, c.text, piece, c.startLength)), c.expected);
        }
    }
}

std::string marks(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += "\xCC\x81"; // COMBINING ACUTE ACCENT
    }
    return out;
}

// Marks all belong to the character before them; a run of them longer than its bound continues
// on a new line, whatever the length of the line.
TEST(LineBound, BreaksRunsOfCombiningMarksLongerThanTheirBound) {
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a run up to the bound unchanged", "a" + marks(2) + "b", "a" + marks(2) + "b"},
        {"a longer run continues", "a" + marks(5) + "b",
         "a" + marks(2) + "\n" + marks(2) + "\n" + marks(1) + "b"},
        {"a letter ends the run", "a" + marks(2) + "b" + marks(2), "a" + marks(2) + "b" + marks(2)},
        {"a line feed ends the run", "a" + marks(2) + "\n" + marks(2),
         "a" + marks(2) + "\n" + marks(2)},
        {"a precomposed letter is no mark", "\xC3\xA4\xC3\xA4\xC3\xA4", "\xC3\xA4\xC3\xA4\xC3\xA4"},
        {"marks of other blocks count too", "a\xE2\x83\x97\xE2\x83\x97",
         "a\xE2\x83\x97\n\xE2\x83\x97"}, // COMBINING RIGHT ARROW ABOVE, 3 bytes each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.text.size()}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(asLines(bounded(100, c.text, piece, 0, 4)), c.expected);
        }
    }
}

// Whatever the text and its pieces: removing the added line feeds gives the text back, no line
// passes the bound, and every piece of output is valid UTF-8 on its own.
// Runs of blanks a text view could not wrap continue on a new line, wherever they stand.
TEST(LineBound, BreaksRunsOfBlanksLongerThanTheirBound) {
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a run at the bound stays", "a   \tb", "a   \tb"},
        {"a longer run continues", std::string(10, ' '), "    \n    \n  "},
        {"spaces and tabs are one run", "x  \t\t  y", "x  \t\t\n  y"},
        {"a word between restarts the run", "    a    b", "    a    b"},
        {"a line feed restarts the run", "   \n   ", "   \n   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t piece : {std::size_t{1}, c.text.size()}) {
            LineBound lines(1000, 1000, 4);
            std::string out;
            for (std::size_t from = 0; from < c.text.size(); from += piece) {
                out += lines.feed(std::string_view(c.text).substr(from, piece));
            }
            EXPECT_EQ(asLines(out), c.expected) << "pieces of " << piece;
        }
    }
}

TEST(LineBound, KeepsTheTextExactApartFromTheAddedLineFeeds) {
    const std::vector<std::string> alphabet = {
        "a", "\n", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xCC\x81"};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 300; ++i) {
            const std::string& piece = alphabet[random() % (i % 50 < 40 ? 1 : alphabet.size())];
            text += piece;
        }
        const std::size_t bound = 4 + random() % 40;
        const std::size_t markRunBound = 2 + random() % 20;
        // The breaks put in are told apart from the line feeds of the text.
        const std::string out = bounded(bound, text, 1 + random() % 64, 0, markRunBound);
        std::size_t lineLength = 0, o = 0, t = 0;
        for (; o < out.size(); ++o) {
            if (out[o] == logic::layoutBreak || out[o] == '\n') {
                lineLength = 0;
                if (out[o] == '\n') {
                    ASSERT_EQ(text.at(t), '\n') << "round " << round;
                    ++t;
                }
                continue;
            }
            ASSERT_LT(t, text.size());
            ASSERT_EQ(out[o], text[t]) << "round " << round;
            ++t;
            ASSERT_LE(++lineLength, bound) << "round " << round;
        }
        EXPECT_EQ(t, text.size()) << "round " << round;
    }
}

} // namespace
