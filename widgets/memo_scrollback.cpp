// The text area's scrollback: how much it keeps, the oldest lines it lets go, and the older
// lines it sets aside while the view follows the end and brings back when the user looks for
// them.

#include "widgets/glib_handles.h"
#include "widgets/memo.h"
#include "widgets/toolkit.h"

#include <cstdint>
#include <gtk/gtk.h>

namespace widgets {

Memo::Scrollback Memo::kept() const {
    return {
        static_cast<std::size_t>(gtk_text_buffer_get_line_count(gtk_text_view_get_buffer(view_))) +
            earlier_.lineCount(),
        bytes_ + earlier_.byteCount()};
}

// Lets go of the oldest lines in batches of an eighth of the scrollback, so that each batch
// pays for many inserts and the area does not shrink at every chunk. Smaller batches cost
// GTK 3's view dearly while output pours in: with a 16th, 20 MB of 76-character lines took it
// 28 s instead of 0.3 s, laying out lines that it keeps again and again. A view away from the
// end stays on the line it shows: the text view keeps its first line at the top.
void Memo::letOldLinesGo(Scrollback keep) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
    const Scrollback now = kept();
    if (now.lines <= keep.lines && now.bytes <= keep.bytes) {
        return;
    }
    const auto less = [](std::size_t bound, std::size_t batch) {
        return bound > batch ? bound - batch : 0;
    };
    const std::size_t keepLines = less(keep.lines, scrollback_.lines / 8);
    const std::size_t keepBytes = less(keep.bytes, scrollback_.bytes / 8);
    // The lines aside are the oldest; the view's own go only once they are all gone.
    const auto viewLines = static_cast<std::size_t>(gtk_text_buffer_get_line_count(buffer));
    earlier_.letOldestGo(less(keepLines, viewLines), less(keepBytes, bytes_));
    std::size_t dropLines = less(viewLines, keepLines);
    GtkTextIter start, cut, tail;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_get_iter_at_mark(buffer, &tail, tailMark_);
    cut = start;
    std::size_t dropped = 0;
    // Whole lines only; the line that output is still writing always stays.
    while ((dropLines > 0 || bytes_ - dropped > keepBytes) &&
           gtk_text_iter_compare(&cut, &tail) < 0) {
        dropped += static_cast<std::size_t>(gtk_text_iter_get_bytes_in_line(&cut));
        if (!gtk_text_iter_forward_line(&cut)) {
            break;
        }
        dropLines -= dropLines > 0 ? 1 : 0;
    }
    if (gtk_text_iter_compare(&cut, &tail) > 0 || gtk_text_iter_equal(&cut, &start)) {
        return;
    }
    gtk_text_buffer_delete(buffer, &start, &cut);
    bytes_ -= dropped;
}

// While the view follows the end, the oldest lines past its share go aside in batches of a
// quarter of it, so that each batch pays for many inserts. Lines from a selection on stay: the
// user is about to copy them.
void Memo::setLinesAside() {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
    const auto lines = static_cast<std::size_t>(gtk_text_buffer_get_line_count(buffer));
    if (!following_ || holdingAll_ || (lines <= shownLines && bytes_ <= shownBytes)) {
        return;
    }
    GtkTextIter start, cut, stop, selectionStart, selectionEnd;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_get_iter_at_mark(buffer, &stop, tailMark_);
    if (gtk_text_buffer_get_selection_bounds(buffer, &selectionStart, &selectionEnd) &&
        gtk_text_iter_compare(&selectionStart, &stop) < 0) {
        stop = selectionStart;
    }
    std::size_t left = lines;
    std::size_t bytes = bytes_;
    cut = start;
    while ((left > shownLines - shownLines / 4 || bytes > shownBytes - shownBytes / 4)) {
        GtkTextIter next = cut;
        if (!gtk_text_iter_forward_line(&next) || gtk_text_iter_compare(&next, &stop) > 0) {
            break;
        }
        GtkTextIter lineEnd = next;
        gtk_text_iter_backward_char(&lineEnd);
        const OwnedText text(gtk_text_iter_get_text(&cut, &lineEnd));
        earlier_.add({.text = text.get(),
                      .areaBreak = gtk_text_iter_has_tag(&lineEnd, layoutBreak_) != FALSE,
                      .byCharacter = gtk_text_iter_has_tag(&cut, byCharacter_) != FALSE});
        bytes -= static_cast<std::size_t>(gtk_text_iter_get_bytes_in_line(&cut));
        --left;
        cut = next;
    }
    if (gtk_text_iter_equal(&cut, &start)) {
        return;
    }
    gtk_text_buffer_delete(buffer, &start, &cut);
    bytes_ = bytes;
}

// Lines put back go before all the view holds, where they were.
void Memo::putBack(const logic::AreaEdit& lines) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    insertLines(&start, lines.text, lines.breaks);
    for (const auto& [first, last] : lines.byCharacter) {
        wrapByCharacter(static_cast<int>(first), static_cast<int>(last));
    }
    bytes_ += lines.text.size();
}

// The user has scrolled to the top of what the view holds: the lines aside before it come back,
// a batch at a time, and the view stays on the line it showed, so that scrolling on goes back
// further. Once the user has moved the view, a next visit to the top brings the next batch.
void Memo::lookBack() {
    GtkAdjustment* scroll = verticalScroll();
    const bool atTop = gtk_adjustment_get_value(scroll) <= gtk_adjustment_get_lower(scroll);
    if (atTop && !following_ && !earlier_.empty() && !anchor_ && !bringingBack_) {
        // Not within the view's own scroll.
        bringingBack_ = process::LoopSource::timeout(std::chrono::milliseconds(0),
                                                     G_PRIORITY_DEFAULT, &Memo::bringBack, this);
    }
}

int Memo::bringBack(void* memo) {
    auto* self = static_cast<Memo*>(memo);
    self->bringingBack_.reset();
    if (self->following_ || self->earlier_.empty()) {
        return G_SOURCE_REMOVE; // all came back meanwhile, or the area was cleared
    }
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(self->view_);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    // Right gravity: the lines put back go before it.
    self->anchor_ = gtk_text_buffer_create_mark(buffer, nullptr, &start, FALSE);
    self->putBack(self->earlier_.takeNewest(shownLines / 4, shownBytes / 4));
    self->showAnchor();
    return G_SOURCE_REMOVE;
}

// Puts the line the view showed at its top before lines came back there again. The lines put
// back are laid out over the next moments, and each time the height above changes, GTK keeps
// another line in place and this puts the line there again, until the user moves the view.
void Memo::showAnchor() {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
    GtkTextIter line;
    gtk_text_buffer_get_iter_at_mark(buffer, &line, anchor_);
    gint y = 0;
    gint height = 0;
    gtk_text_view_get_line_yrange(view_, &line, &y, &height);
    // Not a move of the user's: what comes to the top is noted. Until the line is laid out, it
    // has no height, and the one after it is the one there.
    noteTop(y);
    if (gtk_adjustment_get_value(verticalScroll()) != y) {
        toolkit::scrollNow(view_, endMark_, y);
    }
}

void Memo::dropAnchor() {
    if (anchor_) {
        gtk_text_buffer_delete_mark(gtk_text_view_get_buffer(view_), anchor_);
        anchor_ = nullptr;
    }
}

// Selecting all selects all that is kept.
void Memo::selectAll(GtkTextView*, int select, void* memo) {
    auto* self = static_cast<Memo*>(memo);
    if (select && !self->earlier_.empty()) {
        self->putBack(self->earlier_.takeNewest(SIZE_MAX, SIZE_MAX));
    }
}

// A selection from the first line the view holds, made without selecting all (the context
// menu's Select All, after which more output may have come), copies the lines aside before it
// as well: with lines aside, only selecting all reaches that line, as scrolling to it brings
// them back.
void Memo::copyAll(GtkTextView*, void* memo) {
    auto* self = static_cast<Memo*>(memo);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(self->view_);
    GtkTextIter first, last;
    if (self->earlier_.empty() || !gtk_text_buffer_get_selection_bounds(buffer, &first, &last) ||
        !gtk_text_iter_is_start(&first)) {
        return;
    }
    const gint end = gtk_text_iter_get_offset(&last);
    const gint before = gtk_text_buffer_get_char_count(buffer);
    self->putBack(self->earlier_.takeNewest(SIZE_MAX, SIZE_MAX));
    gtk_text_buffer_get_start_iter(buffer, &first);
    gtk_text_buffer_get_iter_at_offset(buffer, &last,
                                       end + gtk_text_buffer_get_char_count(buffer) - before);
    gtk_text_buffer_select_range(buffer, &last, &first);
}

} // namespace widgets
