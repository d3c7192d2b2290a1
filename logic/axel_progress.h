#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace logic {

// Follows how far a download of axel's has come, from the output a run shows. axel starts each
// progress line with its percentage, `[ 12%]`: in its default display after a line feed, with the
// dots of the line after it (`[ 12%]  .......... ..........`); in its alternate display (`-a`)
// after the carriage return of each redraw, with its bar after it (`[ 12%] [.....`). What follows
// the percentage is part of the mark, so that other tools' lines that start alike (cmake's
// `[ 50%] Building ...`) count for nothing.
class AxelProgress {
  public:
    // Reads the next piece of the output (text cut anywhere) and gives the percentage of the
    // latest progress line so far, from 0 to 100; nothing while the output has shown none.
    std::optional<int> feed(std::string_view chunk);

  private:
    std::string head_;        // the start of the current line, while it may still be a mark
    bool atLineStart_ = true; // the current line's start is still being read
    std::optional<int> latest_;
};

} // namespace logic
