// A run's output waiting to be shown: whole lines within a budget, the line still being
// written after them, and bounded like a terminal's scrollback.

#include "area_model.h"
#include "logic/output_queue.h"

#include <gtest/gtest.h>

namespace logic {
namespace {

constexpr OutputQueue::Bounds roomy{1000, 1u << 20, 16, 4, 8};

std::string lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += std::to_string(i) + "\n";
    }
    return text;
}

TEST(OutputQueue, TakesWholeLinesWithinTheBudgetAndTheCurrentLineLast) {
    OutputQueue queue(roomy);
    queue.push(lines(1, 5));
    queue.push("6\n7\npartial");
    OutputQueue::Piece piece = queue.take(5); // "1\n2\n" fits, "3\n" would not
    EXPECT_EQ(piece.edit.text, "1\n2\n");
    EXPECT_FALSE(piece.withCurrent) << "ended lines still wait";
    piece = queue.take(1); // less than a line: one line all the same
    EXPECT_EQ(piece.edit.text, "3\n");
    piece = queue.take(100);
    EXPECT_EQ(piece.edit.text, "4\n5\n6\n7\npartial");
    ASSERT_TRUE(piece.withCurrent);
    EXPECT_EQ(piece.edit.tailBytes, 7u);
    EXPECT_TRUE(queue.empty());
    // A current line that changes waits to be shown again; one that does not, does not.
    queue.push("\rPART");
    EXPECT_FALSE(queue.empty());
    piece = queue.take(100);
    EXPECT_EQ(piece.edit.keep, 0u);
    EXPECT_EQ(piece.edit.text, "PARTial");
    queue.push("");
    EXPECT_TRUE(queue.empty());
    // Held back, the current line waits for a later piece; the ended lines go all the same.
    queue.push("\nnext");
    piece = queue.take(100, false);
    EXPECT_EQ(piece.edit.keep, 7u) << "the line ended as it was shown";
    EXPECT_EQ(piece.edit.text, "\n");
    EXPECT_EQ(piece.edit.tailBytes, 0u);
    EXPECT_FALSE(piece.withCurrent);
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.currentBytes(), 4u);
    EXPECT_EQ(queue.take(100).edit.text, "next");
}

// The area is told what stays of the line it shows, in bytes and characters: a redraw writes
// only from where it changed, never into a character.
TEST(OutputQueue, EditKeepsWhatStaysOfTheLineShown) {
    const struct {
        const char* what;
        const char* before;
        const char* after;
        std::size_t keep, keepCharacters;
        const char* text;
    } cases[] = {
        {"a redraw", "[ 10%]", "\r[ 20%]", 2, 2, "20%]"},
        {"a shorter line", "abcdef", "\r\x1b[Kab", 2, 2, ""},
        {"within a character", "a\xc3\xa9", "\ra\xc3\xa8", 1, 1, "\xc3\xa8"},
        {"after characters of two bytes", "\xc3\xa9\xc3\xa9x", "\r\xc3\xa9\xc3\xa9y", 4, 2, "y"},
        {"a line that ends", "abc", "d\n", 3, 3, "d\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OutputQueue queue(roomy);
        queue.push(c.before);
        queue.take(100);
        queue.push(c.after);
        const OutputQueue::Piece piece = queue.take(100);
        EXPECT_EQ(piece.edit.keep, c.keep);
        EXPECT_EQ(piece.edit.keepCharacters, c.keepCharacters);
        EXPECT_EQ(piece.edit.text, c.text);
    }
}

// Lines longer than the bound continue on new lines, ended or still being written, and so do
// runs of combining marks and of blanks; those line feeds are marked as the area's own, so that
// copying gives the lines whole.
TEST(OutputQueue, LinesAreBoundedAsShownAndWholeAsCopied) {
    OutputQueue queue(roomy);
    test_support::AreaModel area;
    const std::string output = std::string(40, 'x') + "\n" + std::string(20, 'y');
    queue.push(output);
    OutputQueue::Piece piece = queue.take(1000);
    EXPECT_EQ(piece.edit.text, std::string(16, 'x') + "\n" + std::string(16, 'x') + "\n" +
                                   std::string(8, 'x') + "\n" + std::string(16, 'y') + "\n" +
                                   std::string(4, 'y'));
    EXPECT_EQ(piece.edit.breaks, (std::vector<std::size_t>{16, 33, 59}));
    area.apply(piece.edit);
    EXPECT_EQ(area.copied(), output);
    const std::string more = "y\na\xCC\x81\xCC\x81\xCC\x81 " + std::string(12, ' ') + "z\n";
    queue.push(more);
    area.apply(queue.take(1000).edit);
    EXPECT_EQ(area.copied(), output + more);
    EXPECT_EQ(area.laidOut(), std::string(16, 'x') + "\n" + std::string(16, 'x') + "\n" +
                                  std::string(8, 'x') + "\n" + std::string(16, 'y') + "\n" +
                                  std::string(5, 'y') + "\n" + "a\xCC\x81\xCC\x81\n\xCC\x81 " +
                                  std::string(7, ' ') + "\n" + std::string(5, ' ') + "z\n");
}

// A line shown while it was being written is not written again when it ends, however the
// pieces cut it: only what follows goes in.
TEST(OutputQueue, LineShownBeforeItEndedIsNotWrittenAgain) {
    OutputQueue queue(roomy);
    test_support::AreaModel area;
    queue.push(std::string(40, 'x'));
    area.apply(queue.take(1000).edit);
    queue.push("\nnext");
    std::string written;
    while (!queue.empty()) {
        const OutputQueue::Piece piece = queue.take(17);
        written += piece.edit.text;
        area.apply(piece.edit);
    }
    EXPECT_EQ(written, "\nnext");
    EXPECT_EQ(area.copied(), std::string(40, 'x') + "\nnext");
}

// After another run wrote into the area, the line being written is shown whole again.
TEST(OutputQueue, LineIsShownWholeAfterTheAreaWasCleared) {
    OutputQueue queue(roomy);
    queue.push("abc");
    queue.take(100);
    queue.areaCleared();
    EXPECT_FALSE(queue.empty());
    const OutputQueue::Piece piece = queue.take(100);
    EXPECT_EQ(piece.edit.keep, 0u);
    EXPECT_EQ(piece.edit.text, "abc");
}

// Lines with a word too long to wrap by word are named, counted from the line being written.
TEST(OutputQueue, LongWordsWrapByCharacter) {
    OutputQueue queue({1000, 1u << 20, 1u << 10, 64, 1u << 10, 8});
    queue.push("short\n" + std::string(9, 'w') + "\nlong enough\n" + std::string(20, 'w'));
    EXPECT_EQ(queue.take(1000).edit.byCharacter,
              (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {3, 3}}));
}

// Output that waits past the bounds lets its oldest whole lines go, and what stays is the
// newest, in order.
TEST(OutputQueue, OldestLinesGoPastTheBounds) {
    for (const OutputQueue::Bounds bounds : {OutputQueue::Bounds{100, 1u << 20, 64, 64, 64},
                                             OutputQueue::Bounds{100000, 500, 64, 64, 64}}) {
        OutputQueue queue(bounds);
        for (int i = 1; i <= 1000; i += 10) {
            queue.push(lines(i, i + 9));
        }
        test_support::AreaModel area;
        while (!queue.empty()) {
            area.apply(queue.take(64).edit);
        }
        const std::string& shown = area.laidOut();
        const auto count = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n'));
        EXPECT_LE(count, bounds.maxLines);
        EXPECT_LE(shown.size(), bounds.maxBytes);
        EXPECT_EQ(count + queue.droppedLines(), 1000u);
        EXPECT_EQ(shown, lines(static_cast<int>(queue.droppedLines()) + 1, 1000));
    }
}

// The room the text area leaves: the queue keeps its newest whole reads within it, the newest
// read at least, and shows them in order with the line still being written after them.
TEST(OutputQueue, OldestReadsGoForTheRoomLeft) {
    struct Case {
        std::size_t maxLines, maxBytes, kept;
    };
    // Ten reads of ten lines; the newest, 91 to 100, has 31 bytes, the others 30.
    for (const Case room : {Case{1000, 1u << 20, 100}, Case{35, 1u << 20, 30}, Case{1000, 100, 30},
                            Case{0, 1u << 20, 10}, Case{1000, 0, 10}}) {
        OutputQueue queue(roomy);
        for (int i = 1; i <= 100; i += 10) {
            queue.push(lines(i, i + 9));
        }
        queue.push("partial");
        queue.letOldLinesGo(room.maxLines, room.maxBytes);
        EXPECT_EQ(queue.lineCount(), room.kept) << room.maxLines << " " << room.maxBytes;
        EXPECT_EQ(queue.droppedLines(), 100 - room.kept);
        const int first = 101 - static_cast<int>(room.kept);
        EXPECT_EQ(queue.byteCount(), lines(first, 100).size());
        test_support::AreaModel area;
        while (!queue.empty()) {
            area.apply(queue.take(64).edit);
        }
        EXPECT_EQ(area.laidOut(), lines(first, 100) + "partial");
        EXPECT_EQ(queue.lineCount(), 0u);
        EXPECT_EQ(queue.byteCount(), 0u);
    }
}

} // namespace
} // namespace logic
