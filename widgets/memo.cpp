#include "widgets/memo.h"

#include "widgets/accessible_name.h"
#include "widgets/glib_handles.h"
#include "widgets/toolkit.h"

#include <algorithm>
#include <gtk/gtk.h>

namespace widgets {

namespace {

GtkWidget* newScrolledWindow() {
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    toolkit::keepScrollBarsBeside(GTK_SCROLLED_WINDOW(scrolled));
    return scrolled;
}

GtkTextBuffer* bufferOf(GtkTextView* view) {
    return gtk_text_view_get_buffer(view);
}

gint length(std::string_view text) {
    return static_cast<gint>(text.size());
}

} // namespace

// While it stands, the view's moves are the memo's own: keepFollowing stays out of them.
class Memo::OwnScroll {
  public:
    explicit OwnScroll(Memo* memo)
        : scroll_(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(memo->widget()))),
          memo_(memo) {
        g_signal_handlers_block_by_func(scroll_, reinterpret_cast<gpointer>(&Memo::keepFollowing),
                                        memo_);
    }
    ~OwnScroll() {
        g_signal_handlers_unblock_by_func(scroll_, reinterpret_cast<gpointer>(&Memo::keepFollowing),
                                          memo_);
    }
    OwnScroll(const OwnScroll&) = delete;
    OwnScroll& operator=(const OwnScroll&) = delete;

  private:
    GtkAdjustment* scroll_;
    Memo* memo_;
};

Memo::Memo(const ControlDefinition& definition)
    : Control(definition, newScrolledWindow()), view_(toolkit::newTextView()) {
    gtk_text_view_set_editable(view_, FALSE);
    // Lines break at word boundaries; a word wider than the area breaks between characters, as
    // there is no horizontal scroll bar to reach what would stick out.
    gtk_text_view_set_wrap_mode(view_, GTK_WRAP_WORD_CHAR);
    byCharacter_ =
        gtk_text_buffer_create_tag(bufferOf(view_), nullptr, "wrap-mode", GTK_WRAP_CHAR, nullptr);
    // A line end that is hidden still ends its line in the layout; copying and the accessible
    // text leave it out, as they take only the visible text.
    layoutBreak_ = gtk_text_buffer_create_tag(bufferOf(view_), nullptr, "invisible", TRUE, nullptr);
    // Before the view's own handler, which may lay out lines and so move the end.
    g_signal_connect(verticalScroll(), "value-changed", G_CALLBACK(&Memo::noteScroll), this);
    g_signal_connect(verticalScroll(), "changed", G_CALLBACK(&Memo::keepFollowing), this);
    g_signal_connect(view_, "unmap", G_CALLBACK(&Memo::endGlide), this);
    // Before the view's own handlers, which take only what it holds.
    g_signal_connect(view_, "select-all", G_CALLBACK(&Memo::selectAll), this);
    g_signal_connect(view_, "copy-clipboard", G_CALLBACK(&Memo::copyAll), this);
    readWholeWhenRead();
    gtk_container_add(GTK_CONTAINER(widget()), GTK_WIDGET(view_));
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(bufferOf(view_), &end);
    endMark_ = gtk_text_buffer_create_mark(bufferOf(view_), nullptr, &end, FALSE);
    // Left gravity: output inserted at the end goes after it.
    tailMark_ = gtk_text_buffer_create_mark(bufferOf(view_), nullptr, &end, TRUE);
    topLine_ = gtk_text_buffer_create_mark(bufferOf(view_), nullptr, &end, TRUE);
    // Left gravity: output inserted at the end goes after it.
    followedEnd_ = gtk_text_buffer_create_mark(bufferOf(view_), nullptr, &end, TRUE);
    if (definition.color && definition.textColor) {
        toolkit::setTextColors(view_, *definition.color, *definition.textColor);
    } else if (definition.color) {
        toolkit::setTextBackground(view_, *definition.color);
    }
    setText(definition.text);
    if (!definition.accessibleName.empty()) {
        setAccessibleName(definition.accessibleName);
    }
}

std::string Memo::text() const {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(bufferOf(view_), &start, &end);
    const OwnedText text(gtk_text_buffer_get_text(bufferOf(view_), &start, &end, TRUE));
    return earlier_.text() + text.get();
}

void Memo::setText(std::string_view text) {
    earlier_.clear();
    bringingBack_.reset();
    dropAnchor();
    holdingAll_ = false;
    gtk_text_buffer_set_text(bufferOf(view_), text.data(), length(text));
    bytes_ = text.size();
    tailBytes_ = 0;
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(bufferOf(view_), &end);
    gtk_text_buffer_move_mark(bufferOf(view_), tailMark_, &end);
    following_ = true;
}

void Memo::setColors(Rgb background, Rgb foreground) {
    toolkit::setTextColors(view_, background, foreground);
}

// GTK 2's scrolled window counts as taking the focus too, so it bears the name as well.
void Memo::setAccessibleName(std::string_view name) {
    widgets::setAccessibleName(widget(), name);
    widgets::setAccessibleName(GTK_WIDGET(view_), name);
}

// A scroll to the end lays out about a screen of the lines before the end; lines shown but not
// laid out yet are laid out as the view comes to them. Scrolled after a whole frame of output,
// GTK 3's next draw lays out all the lines of the frame that the scroll had not, which for a
// frame of long lines costs far more than a frame. So output scrolls once a frame, after the
// frame's first piece; scrolls at every piece would lay out a screen at each.
void Memo::followOutput() {
    GtkTextIter followed;
    gtk_text_buffer_get_iter_at_mark(bufferOf(view_), &followed, followedEnd_);
    if (following_ && (!gtk_text_iter_is_end(&followed) || !showsEnd())) {
        // Output's own scroll: keepFollowing stays out of it. Its moves in the middle of this
        // scroll, before the lines there are laid out, left GTK 3's view going back to the end
        // on its own later, after the user had scrolled up to read.
        const OwnScroll own(this);
        scrollToEnd();
    }
}

void Memo::showOutput(const logic::AreaEdit& edit) {
    if (edit.keep == tailBytes_ && edit.text.empty() && edit.tailBytes == tailBytes_) {
        return;
    }
    // Output scrolls the view itself, once a frame.
    const OwnScroll own(this);
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter tail;
    gtk_text_buffer_get_iter_at_mark(buffer, &tail, tailMark_);
    const int firstLine = gtk_text_iter_get_line(&tail);
    replaceTail(edit);
    for (const auto& [first, last] : edit.byCharacter) {
        wrapByCharacter(firstLine + static_cast<int>(first), firstLine + static_cast<int>(last));
    }
    tailBytes_ = edit.tailBytes;
    gtk_text_buffer_get_end_iter(buffer, &tail);
    gtk_text_iter_backward_chars(&tail, static_cast<gint>(edit.tailCharacters));
    gtk_text_buffer_move_mark(buffer, tailMark_, &tail);
    letOldLinesGo(scrollback_);
    setLinesAside();
}

void Memo::appendLine(std::string_view text) {
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter tail, end;
    gtk_text_buffer_get_iter_at_mark(buffer, &tail, tailMark_);
    gtk_text_buffer_get_end_iter(buffer, &end);
    logic::AreaEdit line;
    line.keep = tailBytes_;
    line.keepCharacters =
        static_cast<std::size_t>(gtk_text_iter_get_offset(&end) - gtk_text_iter_get_offset(&tail));
    if (gtk_text_iter_backward_char(&end) && gtk_text_iter_get_char(&end) != '\n') {
        line.text.push_back('\n');
    }
    line.text.append(text);
    line.text.push_back('\n');
    // The program's own lines close a run: the view shows them at once.
    showOutput(line);
    followOutput();
}

// Replaces what is shown of the line output is still writing, after what the edit keeps of
// it, by the edit's text. The caret and the selection bound sit on marks that an insert at
// their place pushes along; one of them at the end would carry the user's selection or caret
// off with the output.
void Memo::replaceTail(const logic::AreaEdit& edit) {
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter cut, end;
    gtk_text_buffer_get_iter_at_mark(buffer, &cut, tailMark_);
    gtk_text_iter_forward_chars(&cut, static_cast<gint>(edit.keepCharacters));
    gtk_text_buffer_get_end_iter(buffer, &end);
    if (!gtk_text_iter_equal(&cut, &end)) {
        gtk_text_buffer_delete(buffer, &cut, &end);
        bytes_ -= tailBytes_ - std::min(tailBytes_, edit.keep);
    }
    GtkTextIter caret, bound;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_get_iter_at_mark(buffer, &bound, gtk_text_buffer_get_selection_bound(buffer));
    const bool selection = !gtk_text_iter_equal(&caret, &bound);
    const bool touchesEnd = gtk_text_iter_is_end(&caret) || gtk_text_iter_is_end(&bound);
    const gint caretOffset = gtk_text_iter_get_offset(&caret);
    const gint boundOffset = gtk_text_iter_get_offset(&bound);
    insertLines(&end, edit.text, edit.breaks);
    bytes_ += edit.text.size();
    if (selection && touchesEnd) {
        gtk_text_buffer_get_iter_at_offset(buffer, &caret, caretOffset);
        gtk_text_buffer_get_iter_at_offset(buffer, &bound, boundOffset);
        gtk_text_buffer_select_range(buffer, &caret, &bound);
    }
}

// The text goes in at once; then the area's own line feeds get the hidden tag, each found as
// the end of its line.
void Memo::insertLines(GtkTextIter* place, std::string_view text,
                       const std::vector<std::size_t>& breaks) {
    GtkTextBuffer* buffer = bufferOf(view_);
    gint line = gtk_text_iter_get_line(place);
    gtk_text_buffer_insert(buffer, place, text.data(), length(text));
    std::size_t from = 0;
    for (const std::size_t at : breaks) {
        line += static_cast<gint>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                             text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        from = at;
        GtkTextIter lineEnd, next;
        gtk_text_buffer_get_iter_at_line(buffer, &next, line + 1);
        lineEnd = next;
        gtk_text_iter_backward_char(&lineEnd);
        gtk_text_buffer_apply_tag(buffer, layoutBreak_, &lineEnd, &next);
    }
}

// A line takes its wrap mode from the tags on its first character. One tag from the first line's
// start to the last line's first character: each line in between starts within it. Each apply goes
// through the buffer's signals and invalidates what it covers, which line by line took an eighth of
// the time of showing lines of 1 KiB. A tag applied again lays its line out again, though nothing
// changed, so the lines at the start that have it already are left out.
void Memo::wrapByCharacter(int first, int last) {
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_line(buffer, &start, first);
    while (first <= last && gtk_text_iter_has_tag(&start, byCharacter_)) {
        ++first;
        gtk_text_iter_forward_line(&start);
    }
    gtk_text_buffer_get_iter_at_line(buffer, &end, last);
    if (first <= last && gtk_text_iter_forward_char(&end)) {
        gtk_text_buffer_apply_tag(buffer, byCharacter_, &start, &end);
    }
}

bool Memo::overflows() const {
    GtkAdjustment* scroll = verticalScroll();
    return gtk_adjustment_get_upper(scroll) > gtk_adjustment_get_page_size(scroll);
}

bool Memo::showsEnd() const {
    GtkAdjustment* scroll = verticalScroll();
    // A pixel of slack: the view scrolled to the end may stop a fraction short of it.
    return gtk_adjustment_get_value(scroll) + gtk_adjustment_get_page_size(scroll) + 1 >=
           gtk_adjustment_get_upper(scroll);
}

void Memo::scrollToEnd() {
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_move_mark(buffer, endMark_, &end);
    gtk_text_buffer_move_mark(buffer, followedEnd_, &end);
    toolkit::scrollNow(view_, endMark_);
}

GtkAdjustment* Memo::verticalScroll() const {
    return gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget()));
}

// Notes which line is at the top of the view scrolled to `y`, and how far into it the view
// starts; true if either is not what was noted before.
bool Memo::noteTop(int y) {
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter top, noted;
    gint lineTop = 0;
    gtk_text_view_get_line_at_y(view_, &top, y, &lineTop);
    gtk_text_buffer_get_iter_at_mark(buffer, &noted, topLine_);
    const bool moved = !gtk_text_iter_equal(&top, &noted) || y - lineTop != topInto_;
    gtk_text_buffer_move_mark(buffer, topLine_, &top);
    topInto_ = y - lineTop;
    return moved;
}

// Output follows the end while the user keeps the view there; wherever else the user scrolls,
// the view stays. It is decided when the view moves, not at each insert: a view that the user
// has put at the end can be short of the end by then, while lines are still being laid out.
// Only a move that changes what is at the top counts: as GTK lays out lines or lets old ones
// go, it moves the view to keep the line at its top where it is, and that is no scroll of the
// user's.
void Memo::noteScroll(GtkAdjustment* scroll, gpointer memo) {
    auto* self = static_cast<Memo*>(memo);
    if (self->noteTop(static_cast<int>(gtk_adjustment_get_value(scroll)))) {
        self->following_ = self->showsEnd();
        self->dropAnchor();
        // Lines asked back at the top stay aside once the user has moved on before they came.
        self->bringingBack_.reset();
    } else if (self->anchor_) {
        self->showAnchor();
    }
    self->lookBack();
}

// Lines laid out after they were shown change the height above the view, and the view keeps
// its first line in place, so the end can move away below a view that follows it: the view
// goes after it, also between the scrolls of pouring output: the view would otherwise move with
// its first line, and that move would count as the user's. Output going in scrolls on its own. A
// view that is no longer on screen is left alone: GTK 3 changes the range while it unmaps the
// view, in the middle of ending a scroll animation that a new value would end a second time.
void Memo::keepFollowing(GtkAdjustment* scroll, gpointer memo) {
    auto* self = static_cast<Memo*>(memo);
    if (self->anchor_ && gtk_widget_get_mapped(GTK_WIDGET(self->view_))) {
        self->showAnchor();
    } else if (self->following_ && gtk_widget_get_mapped(GTK_WIDGET(self->view_)) &&
               !self->showsEnd()) {
        toolkit::scrollNow(self->view_, self->endMark_,
                           gtk_adjustment_get_upper(scroll) - gtk_adjustment_get_page_size(scroll));
    }
}

// GTK 3's view glides to where a scroll takes it, over a few frames. When the view unmaps, its
// scrolled window ends a glide that is still on its way by setting the glide's end, and if the
// view moves on that (lines laid out then keep the first line in place), the glide ends twice:
// a GLib critical. A value set now ends the glide here, where it stands, once.
void Memo::endGlide(GtkWidget*, gpointer memo) {
    GtkAdjustment* scroll = static_cast<Memo*>(memo)->verticalScroll();
    gtk_adjustment_set_value(scroll, gtk_adjustment_get_value(scroll));
}

} // namespace widgets
