#include "logic/area_edit.h"

#include "logic/line_bound.h"

namespace logic {

// A text view breaks a word too wide for its row at a cost that grows with the square of the
// word's length: a line of megabytes without a space would take seconds at every redraw. A line
// with such a word wraps by character instead, in linear time, and looks the same within the
// word. (Blanks hang past a row's end in any wrap mode: long runs of them are bounded before.) A
// line that output rewrites so that its long word goes keeps wrapping by character, which looks
// nearly the same.
std::vector<std::pair<std::size_t, std::size_t>> longWordLines(std::string_view text,
                                                               std::size_t longWord) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t line = 0;
    std::size_t word = 0;
    bool longLine = false;
    const auto endLine = [&] {
        if (longLine) {
            if (!runs.empty() && runs.back().second + 1 == line) {
                runs.back().second = line;
            } else {
                runs.emplace_back(line, line);
            }
        }
        ++line;
        word = 0;
        longLine = false;
    };
    for (const char c : text) {
        if (c == '\n' || c == layoutBreak) {
            endLine();
            continue;
        }
        word = c == ' ' || c == '\t' ? 0 : word + 1;
        longLine = longLine || word >= longWord;
    }
    if (longLine) {
        endLine();
    }
    return runs;
}

} // namespace logic
