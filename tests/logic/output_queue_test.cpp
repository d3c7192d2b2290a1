// A run's output waiting to be shown: whole lines within a budget, the line still being
// written after them, and bounded like a terminal's scrollback.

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
    EXPECT_EQ(piece.ended, "1\n2\n");
    EXPECT_FALSE(piece.withCurrent) << "ended lines still wait";
    piece = queue.take(1); // less than a line: one line all the same
    EXPECT_EQ(piece.ended, "3\n");
    piece = queue.take(100);
    EXPECT_EQ(piece.ended, "4\n5\n6\n7\n");
    ASSERT_TRUE(piece.withCurrent);
    EXPECT_EQ(piece.current, "partial");
    EXPECT_TRUE(queue.empty());
    // A current line that changes waits to be shown again; one that does not, does not.
    queue.push("\rPART");
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.take(100).current, "PARTial");
    queue.push("");
    EXPECT_TRUE(queue.empty());
    // Held back, the current line waits for a later piece; the ended lines go all the same.
    queue.push("\nnext");
    piece = queue.take(100, false);
    EXPECT_EQ(piece.ended, "PARTial\n");
    EXPECT_FALSE(piece.withCurrent);
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.currentBytes(), 4u);
    EXPECT_EQ(queue.take(100).current, "next");
}

// Lines longer than the bound continue on new lines, ended or still being written, and so do
// runs of combining marks.
TEST(OutputQueue, LinesAreBoundedAsShown) {
    OutputQueue queue(roomy);
    queue.push(std::string(40, 'x') + "\n" + std::string(20, 'y'));
    const OutputQueue::Piece piece = queue.take(1000);
    EXPECT_EQ(piece.ended, std::string(16, 'x') + "\n" + std::string(16, 'x') + "\n" +
                               std::string(8, 'x') + "\n");
    EXPECT_EQ(piece.current, std::string(16, 'y') + "\n" + std::string(4, 'y'));
    queue.push("\na\xCC\x81\xCC\x81\xCC\x81");
    EXPECT_EQ(queue.take(1000).ended, std::string(16, 'y') + "\n" + std::string(4, 'y') + "\n");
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
        std::string shown;
        while (!queue.empty()) {
            shown += queue.take(64).ended;
        }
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
        std::string shown, current;
        while (!queue.empty()) {
            const OutputQueue::Piece piece = queue.take(64);
            shown += piece.ended;
            current = piece.withCurrent ? piece.current : current;
        }
        EXPECT_EQ(shown, lines(first, 100));
        EXPECT_EQ(current, "partial");
        EXPECT_EQ(queue.lineCount(), 0u);
        EXPECT_EQ(queue.byteCount(), 0u);
    }
}

} // namespace
} // namespace logic
