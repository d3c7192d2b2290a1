#pragma once

#include "logic/area_edit.h"

#include <cstddef>
#include <deque>
#include <string>

namespace logic {

// The older lines of a text area's scrollback, kept aside as plain text: the area lays out
// every line it holds, so while it follows pouring output it holds only its newest lines and
// hands the older ones here. They go back, newest first, when the user looks for them.
class EarlierLines {
  public:
    // A line as the area held it: its text without the line feed, whether that line feed was
    // the area's own (put in for its layout), and whether the line wrapped between characters.
    struct Line {
        std::string text;
        bool areaBreak = false;
        bool byCharacter = false;
    };

    // A line newer than all held.
    void add(Line line);
    // The newest lines, as many as fit within `lines` and `bytes` but at least one, as whole
    // lines for the area to put before what it holds; they are no longer held here.
    AreaEdit takeNewest(std::size_t lines, std::size_t bytes);
    // Lets the oldest lines go until at most `lines` and `bytes` are held.
    void letOldestGo(std::size_t lines, std::size_t bytes);
    void clear();

    bool empty() const { return lines_.empty(); }
    std::size_t lineCount() const { return lines_.size(); }
    // Line feeds included.
    std::size_t byteCount() const { return bytes_; }
    // All lines, oldest first, each with its line feed.
    std::string text() const;

  private:
    std::deque<Line> lines_;
    std::size_t bytes_ = 0;
};

} // namespace logic
