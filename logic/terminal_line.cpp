#include "logic/terminal_line.h"

#include "logic/utf8.h"

#include <algorithm>
#include <glib.h>

namespace logic {

namespace {

constexpr char emptyCell = '\0';
constexpr char tabCell = '\t';
constexpr char tabRest = '\x02';
constexpr char wideRest = '\x03';
constexpr std::size_t tabStop = 8;

unsigned char byteOf(char c) {
    return static_cast<unsigned char>(c);
}

char32_t decode(std::string_view text, std::size_t at) {
    return g_utf8_get_char(text.data() + at);
}

// A character that takes no cell of its own: it joins the one before it.
bool joins(char32_t c) {
    return g_unichar_ismark(c) || g_unichar_iszerowidth(c);
}

bool isPrintableAscii(char c) {
    return byteOf(c) >= 0x20 && byteOf(c) < 0x7F;
}

} // namespace

void TerminalLine::feed(std::string_view text, std::string& ended) {
    ended_ = &ended;
    parser_.feed(text, *this);
    ended_ = nullptr;
}

std::string TerminalLine::current() const {
    if (plain_) {
        return cells_;
    }
    std::string shown;
    shown.reserve(cells_.size());
    for (const char c : cells_) {
        if (c == emptyCell) {
            shown.push_back(' ');
        } else if (c != tabRest && c != wideRest) {
            shown.push_back(c);
        }
    }
    return shown;
}

void TerminalLine::changed() {
    ++revision_;
}

void TerminalLine::print(std::string_view text) {
    changed();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t run = 0;
        while (at + run < text.size() && isPrintableAscii(text[at + run])) {
            ++run;
        }
        if (run > 0 && column_ == columns_) {
            // Written at the end, the most usual output: a run at a time, within the bound.
            const std::size_t room = rewritable_ - std::min(rewritable_, cells_.size());
            if (room == 0) {
                breakAtCursor();
                continue;
            }
            const std::size_t taken = std::min(run, room);
            cells_.append(text.substr(at, taken));
            columns_ += taken;
            column_ = columns_;
            at += taken;
            continue;
        }
        if (run > 0 && singleBytes_ && column_ < columns_) {
            // Redrawn over cells of one byte each, after a carriage return.
            const std::size_t taken = std::min(run, columns_ - column_);
            splitCellsAt(column_);
            splitCellsAt(column_ + taken);
            std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), taken,
                        cells_.begin() + static_cast<std::ptrdiff_t>(column_));
            column_ += taken;
            at += taken;
            continue;
        }
        const std::size_t length = std::min(utf8::characterLength(text[at]), text.size() - at);
        const std::string_view character = text.substr(at, length);
        at += length;
        if (length > 1 && joins(decode(character, 0))) {
            join(character);
        } else {
            write(character);
        }
    }
}

void TerminalLine::execute(char control) {
    switch (control) {
    case '\n':
    case '\v':
    case '\f':
        endLine('\n');
        break;
    case '\r':
        column_ = 0;
        break;
    case '\b':
        column_ -= column_ > 0 ? 1 : 0;
        break;
    case '\t':
        tab();
        break;
    default:
        break; // BEL and the other controls change nothing on a line
    }
}

// Of the escape sequences only saving and restoring the cursor (DECSC, DECRC) moves on the line;
// the others choose character sets, modes and the like, which change nothing a line shows.
void TerminalLine::esc(char final, std::string_view intermediates) {
    if (!intermediates.empty()) {
        return;
    }
    if (final == '7') {
        savedColumn_ = column_;
    } else if (final == '8') {
        moveTo(savedColumn_);
    }
}

void TerminalLine::csi(char final, const TerminalParameters& parameters,
                       std::string_view intermediates) {
    if (!intermediates.empty()) {
        return; // private and other variants: modes, queries, none of them acts on the line
    }
    // A count or position of 0 counts as 1, as on a terminal.
    const auto count = static_cast<std::size_t>(std::max(1, parameters.get(0, 1)));
    const std::size_t through = std::min(columns_, column_ + count);
    switch (final) {
    case 'G': // CHA
    case '`': // HPA
        moveTo(count - 1);
        break;
    case 'D': // CUB
        moveTo(column_ - std::min(column_, count));
        break;
    case 'C': // CUF
    case 'a': // HPR
        moveTo(column_ + count);
        break;
    case 'X': // ECH
        empty(column_, through);
        break;
    case 'P': // DCH
        erase(column_, through);
        break;
    case '@': // ICH
        insertEmpty(count);
        break;
    case 'K': // EL
        switch (parameters.get(0, 0)) {
        case 0:
            erase(column_, columns_);
            break;
        case 1:
            empty(0, std::min(columns_, column_ + 1));
            break;
        case 2:
            erase(0, columns_);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// A character that takes a cell, two if it is wide.
void TerminalLine::write(std::string_view character) {
    const std::size_t width = g_unichar_iswide(decode(character, 0)) ? 2 : 1;
    std::size_t at = 0; // where the character goes
    if (column_ >= columns_) {
        const std::size_t growth = column_ - columns_ + character.size() + width - 1;
        if (cells_.size() + growth > rewritable_ && !cells_.empty()) {
            breakAtCursor();
        }
        if (column_ > columns_) {
            cells_.append(column_ - columns_, emptyCell);
            plain_ = false;
        }
        at = cells_.size();
        cells_.append(character);
    } else {
        splitCellsAt(column_);
        splitCellsAt(column_ + width);
        at = byteOfColumn(column_);
        const std::size_t to = byteOfColumn(std::min(columns_, column_ + width));
        cells_.replace(at, to - at, character);
    }
    if (width == 2) {
        cells_.insert(at + character.size(), 1, wideRest);
        plain_ = false;
    }
    singleBytes_ = singleBytes_ && character.size() == 1;
    column_ += width;
    columns_ = std::max(columns_, column_);
}

// A combining mark goes with the character before the cursor, as on a terminal's screen; with
// none there, or past the line's bound, it is dropped.
void TerminalLine::join(std::string_view mark) {
    if (column_ == 0 || column_ > columns_ || cells_.size() + mark.size() > rewritable_) {
        return;
    }
    if (column_ == columns_) {
        // At the end, as for a pile of marks: the mark goes last, found without a walk over the
        // cells, which would cost the pile's length at every mark.
        const char last = cells_.back();
        if (last == tabCell || last == tabRest) {
            return;
        }
        if (last == emptyCell) {
            cells_.back() = ' ';
        }
        cells_.insert(cells_.size() - (last == wideRest ? 1 : 0), mark);
        singleBytes_ = false;
        return;
    }
    std::size_t at = byteOfColumn(column_ - 1);
    if (cells_[at] == tabCell || cells_[at] == tabRest) {
        return;
    }
    if (cells_[at] == emptyCell) {
        cells_[at] = ' ';
    }
    at = cells_[at] == wideRest ? at : cellEnd(at);
    cells_.insert(at, mark);
    singleBytes_ = false;
}

// A tab at the line's end is written, so that copying keeps it; over cells it only moves.
void TerminalLine::tab() {
    const std::size_t stop = (column_ / tabStop + 1) * tabStop;
    if (column_ < columns_) {
        moveTo(stop);
        return;
    }
    if (cells_.size() + stop - columns_ > rewritable_ && !cells_.empty()) {
        breakAtCursor();
        tab();
        return;
    }
    cells_.append(column_ - columns_, emptyCell);
    cells_.push_back(tabCell);
    const std::size_t stopAt = (column_ / tabStop + 1) * tabStop;
    cells_.append(stopAt - column_ - 1, tabRest);
    plain_ = false;
    columns_ = column_ = stopAt;
    changed();
}

void TerminalLine::endLine(char end) {
    *ended_ += current();
    ended_->push_back(end);
    cells_.clear();
    columns_ = column_ = 0;
    singleBytes_ = plain_ = true;
    changed();
}

// The cells before the cursor end as a line of their own; those from it on begin the next.
void TerminalLine::breakAtCursor() {
    if (column_ >= columns_) {
        endLine(layoutBreak);
        return;
    }
    splitCellsAt(column_);
    const std::size_t at = byteOfColumn(column_);
    std::string rest = cells_.substr(at);
    cells_.resize(at);
    const std::size_t restColumns = columns_ - column_;
    const bool singleBytes = singleBytes_, plain = plain_;
    endLine(layoutBreak);
    cells_ = std::move(rest);
    columns_ = restColumns;
    singleBytes_ = singleBytes;
    plain_ = plain;
}

void TerminalLine::moveTo(std::size_t column) {
    column_ = std::min(column, rewritable_);
}

std::size_t TerminalLine::byteOfColumn(std::size_t column) const {
    if (column >= columns_) {
        return cells_.size();
    }
    if (singleBytes_) {
        return column;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < column; ++i) {
        at = cellEnd(at);
    }
    return at;
}

// The end of the cell that starts at `at`: its character and the marks that go with it.
std::size_t TerminalLine::cellEnd(std::size_t at) const {
    at += utf8::characterLength(cells_[at]);
    while (at < cells_.size() && byteOf(cells_[at]) >= 0x80 && joins(decode(cells_, at))) {
        at += utf8::characterLength(cells_[at]);
    }
    return at;
}

// The start of the cell before the one at `at`.
std::size_t TerminalLine::cellStart(std::size_t at) const {
    do {
        do {
            --at;
        } while (at > 0 && utf8::continues(cells_[at]));
    } while (at > 0 && byteOf(cells_[at]) >= 0x80 && joins(decode(cells_, at)));
    return at;
}

// A tab or a wide character that a change at `column` cuts in two becomes empty cells, as the
// cells that a terminal's tab moved over are.
void TerminalLine::splitCellsAt(std::size_t column) {
    if (plain_ || column == 0 || column >= columns_) {
        return;
    }
    const std::size_t at = byteOfColumn(column);
    if (cells_[at] == tabRest) {
        std::size_t from = at;
        while (cells_[from] != tabCell) {
            --from;
        }
        std::size_t to = at;
        while (to < cells_.size() && cells_[to] == tabRest) {
            ++to;
        }
        std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(from),
                  cells_.begin() + static_cast<std::ptrdiff_t>(to), emptyCell);
    } else if (cells_[at] == wideRest) {
        const std::size_t from = cellStart(at);
        cells_.replace(from, at + 1 - from, 2, emptyCell);
    }
}

// Cells from `from` up to `to` become empty.
void TerminalLine::empty(std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    splitCellsAt(from);
    splitCellsAt(to);
    const std::size_t start = byteOfColumn(from);
    cells_.replace(start, byteOfColumn(to) - start, to - from, emptyCell);
    plain_ = false;
    dropTrailingEmpty();
    changed();
}

// Cells from `from` up to `to` go, and those after them move up.
void TerminalLine::erase(std::size_t from, std::size_t to) {
    if (from >= to) {
        return;
    }
    splitCellsAt(from);
    splitCellsAt(to);
    const std::size_t start = byteOfColumn(from);
    cells_.erase(start, byteOfColumn(to) - start);
    columns_ -= to - from;
    if (columns_ == 0) {
        singleBytes_ = plain_ = true;
    }
    dropTrailingEmpty();
    changed();
}

void TerminalLine::insertEmpty(std::size_t count) {
    if (column_ >= columns_) {
        return; // empty cells after the last one are nothing
    }
    count = std::min(count, rewritable_ - std::min(rewritable_, cells_.size()));
    splitCellsAt(column_);
    cells_.insert(byteOfColumn(column_), count, emptyCell);
    columns_ += count;
    plain_ = plain_ && count == 0;
    changed();
}

void TerminalLine::dropTrailingEmpty() {
    while (!cells_.empty() && cells_.back() == emptyCell) {
        cells_.pop_back();
        --columns_;
    }
}

} // namespace logic
