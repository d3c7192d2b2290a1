#include "widgets/output_feed.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <vector>

namespace widgets {

namespace {

using Clock = std::chrono::steady_clock;

// The runs that show output, innermost last; each feed lives on its run's stack.
std::vector<OutputFeed*>& feeds() {
    static std::vector<OutputFeed*> open;
    return open;
}

// Output frames come after redrawing and before reading (OutputFeed::readPriority).
constexpr int framePriority = GDK_PRIORITY_REDRAW + 1;

// A piece of output small enough that a frame can stop soon after its work time.
constexpr std::size_t pieceBytes = 16u << 10;

// An event of the window system waits to be handled: a key press that came in the middle of a
// frame is answered after the piece at hand, not after the rest of the frame's work.
bool inputWaits() {
    return gdk_events_pending();
}

} // namespace

int OutputFeed::readPriority() {
    return GDK_PRIORITY_REDRAW + 2;
}

OutputFeed::OutputFeed(Memo& memo, std::chrono::milliseconds wideLineEvery)
    : memo_(memo), queue_({Memo::maxLines, Memo::maxBytes, Memo::maxLineBytes,
                           Memo::maxMarkRunBytes, Memo::maxBlankRunBytes}),
      wideLineEvery_(wideLineEvery) {
    feeds().push_back(this);
}

OutputFeed::~OutputFeed() {
    std::erase(feeds(), this);
    // The run around this one shows what it queued meanwhile.
    if (!feeds().empty()) {
        feeds().back()->arm();
    }
}

void OutputFeed::feed(std::string_view bytes) {
    queue_.push(text_.feed(bytes));
    arm();
}

void OutputFeed::finish() {
    queue_.push(text_.finish());
    finished_ = true;
    arm();
}

bool OutputFeed::innermost() const {
    return !feeds().empty() && feeds().back() == this;
}

// The next frame comes a frame after the last one, at once when that is past.
void OutputFeed::arm() {
    if (frame_ || queue_.empty() || !innermost()) {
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
    if (!innermost()) {
        return;
    }
    lastFrame_ = Clock::now();
    const bool wide = queue_.currentBytes() > Memo::maxLineBytes;
    const bool currentDue =
        !wide || finished_ || !lastWideLine_ || lastFrame_ - *lastWideLine_ >= wideLineEvery_;
    bool followed = false;
    const bool firstOverflow = !memo_.overflows();
    while (!queue_.empty() && Clock::now() - lastFrame_ < frameWork &&
           !(followed && inputWaits())) {
        logic::OutputQueue::Piece piece = queue_.take(pieceBytes, currentDue);
        if (piece.ended.empty() && !piece.withCurrent) {
            break; // only a wide line waits, for its time
        }
        if (piece.withCurrent && wide) {
            lastWideLine_ = lastFrame_;
        }
        memo_.showOutput(piece.ended, piece.withCurrent
                                          ? std::optional<std::string_view>(piece.current)
                                          : std::nullopt);
        // Once a frame, after its first piece: see Memo::followOutput. The frame in which the
        // text first grows taller than the view ends there: GTK 3 then draws the view and a
        // margin around it afresh, laying out on the way every line below the view that it has
        // not laid out yet, which took it up to 1.4 s for the rest of a frame of long lines.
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
