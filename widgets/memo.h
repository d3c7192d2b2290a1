#pragma once

#include "logic/area_edit.h"
#include "logic/earlier_lines.h"
#include "process/loop_source.h"
#include "widgets/control.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkTextView GtkTextView;
typedef struct _GtkTextMark GtkTextMark;
typedef struct _GtkTextTag GtkTextTag;
typedef struct _GtkAdjustment GtkAdjustment;
typedef struct _GtkTextIter GtkTextIter;

namespace widgets {

// A read-only, word-wrapped multi-line text area with a vertical scroll bar. The user can
// select, copy and move the caret; only the program changes the text. Every text given to it
// must be valid UTF-8.
class Memo : public Control {
  public:
    // Output beyond these is let go from the top, oldest whole lines first, as in a terminal,
    // an eighth of them at a time, so that at least 100,000 lines stay; a run's output that
    // waits to be shown counts too.
    static constexpr std::size_t maxLines = 115'000;
    static constexpr std::size_t maxBytes = 18u << 20;
    // The view lays out every line it holds, in the background once output has ended, a
    // 76-character line for about 17 us of CPU, and holds about 150 bytes per line besides its
    // text. So while it follows the end it holds only about this many of the newest lines; the
    // older ones wait as plain text and come back as the user scrolls up to them, or selects
    // all.
    static constexpr std::size_t shownLines = 16'000;
    static constexpr std::size_t shownBytes = 1'500'000;
    struct Scrollback {
        std::size_t lines = maxLines;
        std::size_t bytes = maxBytes;
    };
    // A line of output longer than this continues on a new line of the area. The area lays out
    // each line it draws whole, and a line that wraps by character costs it more than its length:
    // a few rows' worth keeps that cheap.
    static constexpr std::size_t maxLineBytes = 1u << 10;
    // A run of combining marks longer than this continues on a new line.
    static constexpr std::size_t maxMarkRunBytes = 256;
    // A run of blanks longer than this continues on a new line. Fewer spaces than a row of the
    // area holds: blanks that hang past a row's end are what costs, at every redraw of the line.
    static constexpr std::size_t maxBlankRunBytes = 64;
    // A line with a word longer than this wraps by character, not by word.
    static constexpr std::size_t longWordBytes = 256;

    explicit Memo(const ControlDefinition& definition);

    std::string text() const;
    void setText(std::string_view text); // also puts the caret at the start
    void setColors(Rgb background, Rgb foreground);
    // What screen readers call the area; it says what the area holds.
    void setAccessibleName(std::string_view name);
    // Shows a command's output at the end, whatever the user does in the area meanwhile: the
    // caret and a selection stay where they are. Only the line that output is still writing
    // changes, as the edit says; lines that ended stay as they are. The line feeds that the edit
    // marks as the area's own lay out as line ends but are left out of what is copied and read.
    void showOutput(const logic::AreaEdit& edit);
    // Scrolls the view to the end of the output shown, if it follows the end: while the view
    // shows the end it follows it; scrolled away, it stays where the user put it. Output calls
    // it once a frame.
    void followOutput();
    // The text is taller than the view: the view can scroll.
    bool overflows() const;
    // Puts the text on a line of its own at the end, followed by a line break; it is output too.
    void appendLine(std::string_view text);
    GtkTextView* view() const { return view_; }
    // Other bounds than the usual ones, for a smaller area. Only tests ask: small bounds show
    // what is let go, and when, within a few lines.
    void limitScrollback(Scrollback scrollback) { scrollback_ = scrollback; }
    const Scrollback& scrollback() const { return scrollback_; }
    // What the area holds: its lines, the one output is still writing included, and bytes,
    // those that wait to come back to the view included.
    Scrollback kept() const;
    // Puts back all lines aside, and sets none aside until the area is cleared: for a client of
    // the accessibility interface, which reads what the view holds.
    void holdAll();
    // Lines that wait to come back to the view. Only tests ask: they show what goes aside.
    std::size_t linesAside() const { return earlier_.lineCount(); }
    // Lets the oldest whole lines go, in batches, until at most `keep` is left; the line that
    // output is still writing stays. Output keeps the area within its scrollback on its own.
    void letOldLinesGo(Scrollback keep);

  private:
    class OwnScroll;
    void replaceTail(const logic::AreaEdit& edit);
    void insertLines(GtkTextIter* place, std::string_view text,
                     const std::vector<std::size_t>& breaks);
    void setLinesAside();
    void putBack(const logic::AreaEdit& lines);
    void lookBack();
    static int bringBack(void* memo);
    void showAnchor();
    void dropAnchor();
    static void selectAll(GtkTextView*, int select, void* memo);
    static void copyAll(GtkTextView*, void* memo);
    void readWholeWhenRead();
    void wrapByCharacter(int first, int last);
    bool showsEnd() const;
    void scrollToEnd();
    GtkAdjustment* verticalScroll() const;
    bool noteTop(int y);
    static void noteScroll(GtkAdjustment*, void* memo);
    static void keepFollowing(GtkAdjustment*, void* memo);
    static void endGlide(GtkWidget*, void* memo);

    GtkTextView* view_;
    GtkTextMark* endMark_;        // belongs to the buffer
    GtkTextMark* tailMark_;       // the start of the line output is still writing; the buffer's
    GtkTextMark* topLine_;        // the start of the line the view last showed at its top; the same
    GtkTextMark* followedEnd_;    // where the end was when the view last followed it; the same
    GtkTextTag* byCharacter_;     // belongs to the buffer's tag table
    GtkTextTag* layoutBreak_;     // the same
    logic::EarlierLines earlier_; // the oldest lines, older than all the view holds
    process::LoopSource bringingBack_;
    GtkTextMark* anchor_ = nullptr; // the line the view showed at its top, until it shows it again
    Scrollback scrollback_;
    std::size_t tailBytes_ = 0; // of the line output is still writing, shown from tailMark_ on
    std::size_t bytes_ = 0;     // of the text the view holds
    int topInto_ = 0;           // pixels of the line at topLine_ above the view
    bool following_ = true;     // output scrolls the view to the end
    bool holdingAll_ = false;   // read through the accessibility interface: nothing goes aside
};

} // namespace widgets
