#pragma once

#include "logic/line_bound.h"
#include "logic/terminal_parser.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace logic {

// What a terminal makes of a command's output on the line it is writing, as a row of cells.
// Acted on: carriage return, backspace, tab, the moves within the line (CHA, HPA, CUB, CUF, HPR),
// and erasing and shifting cells (EL, ECH, DCH, ICH). Everything else is dropped: moves to
// other lines and erasing the display (the command has no screen, and a line that ended stays as
// it ended), colours, titles, modes, and the other controls but line feed. An erased cell is
// empty: empty cells at the line's end are no text, empty cells before a written one show as
// blanks. A tab written at the line's end stays a tab character; over cells it only moves.
//
// The line being written holds at most `rewritable` bytes; what would grow it past that ends
// the line before it, with a layout break, and goes on on a new one, as a terminal wraps its row,
// so that a line without an end never costs more than that to rewrite.
class TerminalLine : private TerminalParser::Handler {
  public:
    static constexpr std::size_t defaultRewritable = 128u << 10;
    explicit TerminalLine(std::size_t rewritable = defaultRewritable) : rewritable_(rewritable) {}

    // Takes valid UTF-8 output, cut anywhere between characters; a sequence cut by a read goes
    // on at the next. Appends the lines it ends, each with its line feed, to `ended`.
    void feed(std::string_view text, std::string& ended);
    // The line that output is still writing, as it shows now.
    std::string current() const;
    // Its size in bytes, about.
    std::size_t currentBytes() const { return cells_.size(); }
    // Counts the changes of the current line: the same count, the same line.
    std::size_t revision() const { return revision_; }

  private:
    void print(std::string_view text) override;
    void execute(char control) override;
    void csi(char final, const TerminalParameters& parameters,
             std::string_view intermediates) override;
    void esc(char final, std::string_view intermediates) override;

    void write(std::string_view character);
    void join(std::string_view mark);
    void tab();
    void endLine(char end);
    void breakAtCursor();
    void moveTo(std::size_t column);
    std::size_t byteOfColumn(std::size_t column) const;
    std::size_t cellEnd(std::size_t at) const;
    std::size_t cellStart(std::size_t at) const;
    void splitCellsAt(std::size_t column);
    void empty(std::size_t from, std::size_t to);
    void erase(std::size_t from, std::size_t to);
    void insertEmpty(std::size_t count);
    void dropTrailingEmpty();
    void changed();

    std::size_t rewritable_;
    TerminalParser parser_;
    // One character per cell, its combining marks after it; an empty cell is a zero byte, the
    // cells a tab covers after its first are 0x02, the second cell of a wide character is 0x03.
    std::string cells_;
    std::size_t columns_ = 0;      // cells in cells_
    std::size_t column_ = 0;       // the cursor's; it may stand past the last cell
    std::size_t savedColumn_ = 0;  // by DECSC; its row is not kept, as moves up are dropped
    bool singleBytes_ = true;      // every cell is one byte: a column is its byte offset
    bool plain_ = true;            // cells_ shows as it is
    std::string* ended_ = nullptr; // while feeding
    std::size_t revision_ = 0;
};

} // namespace logic
