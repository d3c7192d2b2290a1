#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace logic {

// The line feed that the text area's own bounds put in where the command wrote none: it lays out
// as a line end and is left out where the text is copied or read. Until the area gets it, it is
// this byte, which output never holds by then (the terminal's parser takes every control).
inline constexpr char layoutBreak = '\x01';

// Keeps the lines of a growing text below a length: a line that would grow beyond `bound`
// bytes continues on a new line. A text view lays out a whole line again at every insert into
// it, so an endless line would make every insert dearer than the one before.
//
// A run of combining marks is bounded too, by `markRunBound` bytes: the marks all belong to the
// character before them, and laying out one such character costs the square of its marks, so a
// run of a few thousand takes a text view longer than a frame at every redraw. The rest of the
// run continues on a new line.
//
// So does a run of blanks (spaces and tabs) longer than `blankRunBound` bytes: a text view lets
// blanks hang past the end of a row rather than wrap them, whatever its wrap mode, and fitting a
// long run of them onto its row costs it the square of their number too.
class LineBound {
  public:
    explicit LineBound(std::size_t bound,
                       std::size_t markRunBound = std::numeric_limits<std::size_t>::max(),
                       std::size_t blankRunBound = std::numeric_limits<std::size_t>::max())
        : bound_(bound), markRunBound_(markRunBound), blankRunBound_(blankRunBound) {}

    // The text with a layout break put in wherever its line, or its run of marks, would pass its
    // bound. The text must be valid UTF-8; a break never goes inside a character. A layout break
    // already in the text ends a line as a line feed does.
    std::string feed(std::string_view text);
    // The text now ends where a line starts.
    void restart() { lineLength_ = markRun_ = blankRun_ = 0; }

  private:
    std::size_t bound_;
    std::size_t markRunBound_;
    std::size_t blankRunBound_;
    std::size_t lineLength_ = 0;
    std::size_t markRun_ = 0;
    std::size_t blankRun_ = 0;
};

} // namespace logic
