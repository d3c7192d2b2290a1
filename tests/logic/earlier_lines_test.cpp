#include "logic/earlier_lines.h"

#include <gtest/gtest.h>

namespace logic {
namespace {

using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

// Line i is i + 1 times the digit i, ten lines; the line ends of lines 0, 3, 6 and 9 are the
// area's own, lines 4 to 6 and 9 wrap by character.
EarlierLines tenLines() {
    EarlierLines earlier;
    for (int i = 0; i < 10; ++i) {
        earlier.add({.text = std::string(static_cast<std::size_t>(i) + 1, char('0' + i)),
                     .areaBreak = i % 3 == 0,
                     .byCharacter = (i >= 4 && i <= 6) || i == 9});
    }
    return earlier;
}

std::string linesFrom(int first) {
    std::string text;
    for (int i = first; i < 10; ++i) {
        text += std::string(static_cast<std::size_t>(i) + 1, char('0' + i)) + "\n";
    }
    return text;
}

TEST(EarlierLinesTest, TakesTheNewestWithinBothBoundsButAtLeastOne) {
    struct Case {
        std::size_t lines, bytes;
        int first; // the oldest line taken
    };
    const Case cases[] = {
        {3, 1000, 7}, {100, 21, 8}, {100, 20, 9}, {100, 5, 9}, {0, 0, 9}, {100, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.bytes << " bytes");
        EarlierLines earlier = tenLines();
        const AreaEdit taken = earlier.takeNewest(c.lines, c.bytes);
        EXPECT_EQ(taken.text, linesFrom(c.first));
        EXPECT_EQ(earlier.text() + taken.text, linesFrom(0)) << "a line lost or taken twice";
        EXPECT_EQ(earlier.lineCount(), static_cast<std::size_t>(c.first));
        EXPECT_EQ(earlier.byteCount(), linesFrom(0).size() - taken.text.size());
        EXPECT_EQ(taken.keep, 0u);
        EXPECT_EQ(taken.tailBytes, 0u);
    }
}

// What the area needs to put the lines back as they were: its own line feeds by their place in
// the text, and the runs of lines that wrap by character, counted from the block's first line.
TEST(EarlierLinesTest, GivesBackTheAreasLineFeedsAndWrapping) {
    EarlierLines earlier = tenLines();
    const AreaEdit taken = earlier.takeNewest(6, 1000); // lines 4 to 9
    const std::string& text = taken.text;
    ASSERT_EQ(taken.breaks.size(), 2u);
    EXPECT_EQ(text.substr(0, taken.breaks[0] + 1), linesFrom(4).substr(0, 6 + 7 + 8));
    EXPECT_EQ(text.substr(taken.breaks[1]), "\n");
    EXPECT_EQ(taken.byCharacter, (Runs{{0, 2}, {5, 5}}));

    const AreaEdit rest = earlier.takeNewest(100, 1000); // lines 0 to 3
    EXPECT_EQ(rest.breaks, (std::vector<std::size_t>{1, 2 + 3 + 4 + 4}));
    EXPECT_TRUE(rest.byCharacter.empty());
    EXPECT_TRUE(earlier.empty());
    EXPECT_EQ(earlier.byteCount(), 0u);
}

TEST(EarlierLinesTest, LetsTheOldestGoFirst) {
    struct Case {
        std::size_t lines, bytes;
        int first; // the oldest line kept
    };
    const Case cases[] = {{10, 1000, 0}, {4, 1000, 6}, {100, 11, 9}, {100, 10, 10}, {0, 1000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.bytes << " bytes");
        EarlierLines earlier = tenLines();
        earlier.letOldestGo(c.lines, c.bytes);
        EXPECT_EQ(earlier.text(), linesFrom(c.first));
        EXPECT_EQ(earlier.byteCount(), linesFrom(c.first).size());
    }
}

} // namespace
} // namespace logic
