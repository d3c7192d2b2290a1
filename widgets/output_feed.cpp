#include "widgets/output_feed.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <vector>

namespace widgets {

using namespace process::output_timing;

namespace {

using Clock = std::chrono::steady_clock;

// The runs that show output, innermost last; each feed lives on its run's stack.
std::vector<OutputFeed*>& feeds() {
    static std::vector<OutputFeed*> open;
    return open;
}

// The loop's priorities are stated without GDK, for the reader's sake: they must keep their
// places around GDK's redraw.
static_assert(redrawPriority == GDK_PRIORITY_REDRAW);

// An event of the window system waits to be handled: a key press that came in the middle of a
// frame is answered after the piece at hand, not after the rest of the frame's work.
bool inputWaits() {
    return gdk_events_pending();
}

} // namespace

OutputFeed::OutputFeed(Memo& memo, std::chrono::milliseconds wideLineEvery)
    : memo_(memo), queue_({memo.scrollback().lines, memo.scrollback().bytes, Memo::maxLineBytes,
                           Memo::maxMarkRunBytes, Memo::maxBlankRunBytes, Memo::longWordBytes}),
      wideLineEvery_(wideLineEvery) {
    feeds().push_back(this);
}

OutputFeed::~OutputFeed() {
    std::erase(feeds(), this);
    // The run around this one shows what it queued meanwhile, its current line anew: this
    // one's run wrote over it.
    if (!feeds().empty()) {
        feeds().back()->queue_.areaCleared();
        feeds().back()->arm();
    }
}

void OutputFeed::feed(std::string_view bytes) {
    queue_.push(text_.feed(bytes));
    keepWithinScrollback();
    arm();
}

void OutputFeed::finish() {
    queue_.push(text_.finish());
    keepWithinScrollback();
    finished_ = true;
    arm();
}

// The area and what waits for it share one scrollback, and what is kept has no hole: the
// area's oldest lines go first, and only what the area no longer holds can make the queue let
// its own oldest go. An outer run's queue, which may not touch the inner run's area, is bounded
// by itself; what it let go meanwhile takes the area's older lines with it once it shows.
void OutputFeed::keepWithinScrollback() {
    if (!innermost()) {
        return; // the queue keeps to the bound on its own
    }
    const Memo::Scrollback bound = memo_.scrollback();
    const auto room = [](std::size_t most, std::size_t used) {
        return most > used ? most - used : 0;
    };
    const Memo::Scrollback kept = memo_.kept();
    if (kept.lines + queue_.lineCount() > bound.lines ||
        kept.bytes + queue_.byteCount() > bound.bytes) {
        memo_.letOldLinesGo(
            {room(bound.lines, queue_.lineCount()), room(bound.bytes, queue_.byteCount())});
        const Memo::Scrollback left = memo_.kept();
        queue_.letOldLinesGo(room(bound.lines, left.lines), room(bound.bytes, left.bytes));
    }
}

void OutputFeed::holdBack(bool held) {
    held_ = held;
    arm();
}

bool OutputFeed::innermost() const {
    return !feeds().empty() && feeds().back() == this;
}

// The next frame comes a frame after the last one, at once when that is past.
void OutputFeed::arm() {
    if (frame_ || queue_.empty() || !innermost() || held_) {
        return;
    }
    const auto due = lastFrame_ + frame;
    const auto wait = std::max(Clock::duration::zero(), due - Clock::now());
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    // Below redrawing: when a frame and a redraw are due together, the redraw goes first, so
    // that a key typed into a field meanwhile is drawn before this frame's work, not after it.
    frame_ = process::LoopSource::timeout(std::chrono::milliseconds(milliseconds), framePriority,
                                          &OutputFeed::onFrame, this);
}

int OutputFeed::onFrame(void* feed) {
    auto* self = static_cast<OutputFeed*>(feed);
    self->frame_.reset();
    self->showFrame();
    self->arm();
    return G_SOURCE_REMOVE;
}

void OutputFeed::showFrame() {
    if (!innermost() || held_) {
        return;
    }
    lastFrame_ = Clock::now();
    if (queue_.droppedLines() != droppedBefore_) {
        // Lines newer than all the area holds have gone: what it holds would stand before a hole.
        droppedBefore_ = queue_.droppedLines();
        memo_.letOldLinesGo({0, 0});
    }
    const bool wide = queue_.currentBytes() > Memo::maxLineBytes;
    const bool currentDue =
        !wide || finished_ || !lastWideLine_ || lastFrame_ - *lastWideLine_ >= wideLineEvery_;
    bool followed = false;
    const bool firstOverflow = !memo_.overflows();
    while (!queue_.empty() && Clock::now() - lastFrame_ < frameWork &&
           !(followed && inputWaits())) {
        logic::OutputQueue::Piece piece = queue_.take(pieceBytes, currentDue);
        if (!piece.shows && !piece.withCurrent) {
            break; // only a wide line waits, for its time
        }
        if (piece.withCurrent && wide) {
            lastWideLine_ = lastFrame_;
        }
        memo_.showOutput(piece.edit);
        // Once a frame, after its first piece: see Memo::followOutput. The frame in which the
        // text first grows taller than the view ends there: GTK 3 then draws the view and a
        // margin around it afresh, laying out on the way every line below the view that it has
        // not laid out yet, which for the rest of a frame of long lines costs far beyond a frame.
        if (!followed) {
            memo_.followOutput();
            followed = true;
            if (firstOverflow && memo_.overflows()) {
                break;
            }
        }
    }
}

} // namespace widgets
