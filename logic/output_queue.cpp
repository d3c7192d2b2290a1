#include "logic/output_queue.h"

#include "logic/utf8.h"

#include <algorithm>
#include <glib.h>

namespace logic {

namespace {

constexpr std::string_view lineEnds = "\n\x01";
static_assert(lineEnds[1] == layoutBreak);

std::size_t countLines(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == layoutBreak; }));
}

std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

std::size_t common(std::string_view a, std::string_view b) {
    const auto pair = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(pair.first - a.begin());
}

} // namespace

OutputQueue::OutputQueue(Bounds bounds)
    : bounds_(bounds), lineBound_(bounds.lineBytes, bounds.markRunBytes, bounds.blankRunBytes) {}

void OutputQueue::push(std::string_view text) {
    const std::size_t before = terminal_.revision();
    std::string ended;
    terminal_.feed(text, ended);
    if (!ended.empty()) {
        lineBound_.restart();
        Chunk chunk{lineBound_.feed(ended)};
        chunk.lines = countLines(chunk.text);
        bytes_ += chunk.text.size();
        lineCount_ += chunk.lines;
        lines_.push_back(std::move(chunk));
        letOldLinesGo(bounds_.maxLines, bounds_.maxBytes);
    }
    if (!ended.empty() || terminal_.revision() != before) {
        currentChanged_ = true;
    }
}

OutputQueue::Piece OutputQueue::take(std::size_t budget, bool withCurrent) {
    std::string ended;
    while (!lines_.empty()) {
        Chunk& chunk = lines_.front();
        const std::string_view rest = std::string_view(chunk.text).substr(chunk.taken);
        const std::size_t room = budget > ended.size() ? budget - ended.size() : 0;
        std::size_t cut = rest.size();
        if (rest.size() > room) {
            // Whole lines: up to the last line end within the room, or the first line whole.
            const std::size_t last =
                room > 0 ? rest.find_last_of(lineEnds, room - 1) : std::string_view::npos;
            cut = last != std::string_view::npos ? last + 1
                  : ended.empty()                ? rest.find_first_of(lineEnds) + 1
                                                 : 0;
        }
        if (cut == 0) {
            break;
        }
        const std::string_view taken = rest.substr(0, cut);
        const std::size_t lines = countLines(taken);
        ended.append(taken);
        chunk.taken += cut;
        chunk.lines -= lines;
        bytes_ -= cut;
        lineCount_ -= lines;
        if (chunk.taken == chunk.text.size()) {
            lines_.pop_front();
        }
        if (ended.size() >= budget) {
            break;
        }
    }
    Piece piece;
    std::string now;
    if (lines_.empty() && currentChanged_ && withCurrent) {
        // Bounded once a piece, not at every read that changes it.
        lineBound_.restart();
        now = lineBound_.feed(terminal_.current());
        piece.withCurrent = true;
        currentChanged_ = false;
    }
    if (ended.empty() && (!piece.withCurrent || now == shown_)) {
        return piece;
    }
    piece.edit = editFor(ended, std::move(now), piece.withCurrent);
    piece.shows = true;
    return piece;
}

void OutputQueue::areaCleared() {
    shown_.clear();
    currentChanged_ = currentChanged_ || terminal_.currentBytes() > 0;
}

// The area shows `shown_` as the line being written; it is to show `ended`, then `now` as the
// line being written (nothing, without `withCurrent`). What stays of the line shown is its bytes
// up to the first that differs, whole characters only: a line redrawn in place changes only
// where it changed. Ended lines that the area shows already, as the line that was being written,
// stay, and so does what it shows after them: the next lines may be the same too.
AreaEdit OutputQueue::editFor(const std::string& ended, std::string now, bool withCurrent) {
    AreaEdit edit;
    std::size_t keep = common(shown_, ended);
    if (keep == ended.size() && keep < shown_.size()) {
        if (!withCurrent) {
            edit.keep = shown_.size();
            edit.keepCharacters = characters(shown_);
            shown_.erase(0, keep);
            edit.tailBytes = shown_.size();
            edit.tailCharacters = characters(shown_);
            return edit;
        }
        keep += common(std::string_view(shown_).substr(keep), now);
    }
    keep = utf8::characterStart(shown_, keep);
    edit.keep = keep;
    edit.keepCharacters = characters(std::string_view(shown_).substr(0, keep));
    edit.byCharacter = longWordLines(ended + now, bounds_.longWordBytes);
    if (keep < ended.size()) {
        edit.text.reserve(ended.size() - keep + now.size());
        edit.text.append(ended, keep).append(now);
    } else {
        edit.text.assign(now, keep - ended.size());
    }
    for (std::size_t at = edit.text.find(layoutBreak); at != std::string::npos;
         at = edit.text.find(layoutBreak, at + 1)) {
        edit.text[at] = '\n';
        edit.breaks.push_back(at);
    }
    edit.tailBytes = now.size();
    edit.tailCharacters = characters(now);
    shown_ = std::move(now);
    return edit;
}

// Whole chunks of the oldest lines at a time: each chunk is the lines of one read, so what
// goes is a few kilobytes more than needed at most, and letting go costs nothing per line.
void OutputQueue::letOldLinesGo(std::size_t maxLines, std::size_t maxBytes) {
    while (lines_.size() > 1 && (lineCount_ > maxLines || bytes_ > maxBytes)) {
        const Chunk& oldest = lines_.front();
        bytes_ -= oldest.text.size() - oldest.taken;
        lineCount_ -= oldest.lines;
        dropped_ += oldest.lines;
        lines_.pop_front();
    }
}

} // namespace logic
