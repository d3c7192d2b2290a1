#pragma once

#include "logic/area_edit.h"
#include "logic/line_bound.h"
#include "logic/terminal_line.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace logic {

// A run's output between the pipe and the text area: read as soon as it comes, shown when the
// text area next takes it. It holds the output as the text area will show it: terminal line
// rules applied, lines no longer than `lineBytes` (longer ones continue on a new line, as do
// runs of combining marks past `markRunBytes` and runs of blanks past `blankRunBytes`), the
// ended lines apart from the line still being written. The ended lines that wait are bounded like a
// terminal's scrollback: past `maxLines` or `maxBytes` the oldest go, in whole lines.
class OutputQueue {
  public:
    struct Bounds {
        std::size_t maxLines;
        std::size_t maxBytes;
        std::size_t lineBytes;
        std::size_t markRunBytes;
        std::size_t blankRunBytes;
        std::size_t longWordBytes = 256; // a line with a longer word wraps by character
    };
    explicit OutputQueue(Bounds bounds);

    // Valid UTF-8 output, cut anywhere between characters.
    void push(std::string_view text);

    // What the text area is to show next: the ended lines, whole, and then the line still being
    // written, which replaces the one shown before. The area gets it as an edit of what it shows.
    struct Piece {
        AreaEdit edit;
        bool shows = false;       // there is anything to apply
        bool withCurrent = false; // the line still being written is in it
    };
    // At most about `budget` bytes of ended lines, at least one line; then the current line
    // when nothing ended is left, unless `withCurrent` is false: then it goes on waiting.
    Piece take(std::size_t budget, bool withCurrent = true);
    // The area no longer shows anything of the line still being written (another run wrote in
    // it meanwhile): the next piece writes that line whole.
    void areaCleared();
    // The bytes of the line still being written, before it is bounded.
    std::size_t currentBytes() const { return terminal_.currentBytes(); }
    // Nothing is waiting to be shown.
    bool empty() const { return lines_.empty() && !currentChanged_; }
    // The ended lines that wait, and their bytes.
    std::size_t lineCount() const { return lineCount_; }
    std::size_t byteCount() const { return bytes_; }
    // Lets the oldest waiting lines go, in whole reads, until at most `maxLines` and `maxBytes`
    // wait (or the newest read alone): the room that the text area leaves in the scrollback.
    void letOldLinesGo(std::size_t maxLines, std::size_t maxBytes);
    // The oldest lines let go since the start, because they waited past the bounds.
    std::size_t droppedLines() const { return dropped_; }

  private:
    struct Chunk {
        std::string text; // whole lines
        std::size_t taken = 0;
        std::size_t lines = 0;
    };
    AreaEdit editFor(const std::string& ended, std::string now, bool withCurrent);

    Bounds bounds_;
    TerminalLine terminal_;
    LineBound lineBound_;
    std::deque<Chunk> lines_;
    std::size_t bytes_ = 0;     // waiting in lines_
    std::size_t lineCount_ = 0; // waiting in lines_
    std::size_t dropped_ = 0;
    bool currentChanged_ = false;
    std::string shown_; // the line still being written as the area shows it, bounded
};

} // namespace logic
