#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace logic {

// A change of what the text area shows of a run's output, decided here and only applied by the
// area: of the line shown as still being written, the first `keep` bytes stay, and `text` is
// written after them. Lines end where `text` has line feeds; those at `breaks` are the area's
// own, put in for its layout where the command wrote none. Afterwards the last `tailBytes` of
// the output shown are the line still being written.
struct AreaEdit {
    std::size_t keep = 0;
    std::size_t keepCharacters = 0;
    std::string text;
    std::vector<std::size_t> breaks; // byte offsets into text
    std::size_t tailBytes = 0;
    std::size_t tailCharacters = 0;
    // Lines to wrap between characters, not words: first and last, counted from the line where
    // the line shown as still being written began.
    std::vector<std::pair<std::size_t, std::size_t>> byCharacter;

    // Whole lines written after what an area shows that shows no line being written.
    static AreaEdit lines(std::string text) {
        AreaEdit edit;
        edit.text = std::move(text);
        return edit;
    }
};

// The runs of lines of `text` (lines end at a line feed or a layout break) that hold a word of
// at least `longWord` bytes, as line numbers within the text, first and last.
std::vector<std::pair<std::size_t, std::size_t>> longWordLines(std::string_view text,
                                                               std::size_t longWord);

} // namespace logic
