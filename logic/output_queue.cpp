#include "logic/output_queue.h"

#include <algorithm>

namespace logic {

OutputQueue::OutputQueue(Bounds bounds)
    : bounds_(bounds), lineBound_(bounds.lineBytes, bounds.markRunBytes, bounds.blankRunBytes) {}

void OutputQueue::push(std::string_view text) {
    const std::string before = terminal_.current();
    std::string ended;
    terminal_.feed(text, ended);
    if (!ended.empty()) {
        lineBound_.restart();
        Chunk chunk{lineBound_.feed(ended)};
        chunk.lines =
            static_cast<std::size_t>(std::count(chunk.text.begin(), chunk.text.end(), '\n'));
        bytes_ += chunk.text.size();
        lineCount_ += chunk.lines;
        lines_.push_back(std::move(chunk));
        letOldLinesGo(bounds_.maxLines, bounds_.maxBytes);
    }
    if (!ended.empty() || terminal_.current() != before) {
        currentChanged_ = true;
    }
}

OutputQueue::Piece OutputQueue::take(std::size_t budget, bool withCurrent) {
    Piece piece;
    while (!lines_.empty()) {
        Chunk& chunk = lines_.front();
        const std::string_view rest = std::string_view(chunk.text).substr(chunk.taken);
        const std::size_t room = budget > piece.ended.size() ? budget - piece.ended.size() : 0;
        std::size_t cut = rest.size();
        if (rest.size() > room) {
            // Whole lines: up to the last line end within the room, or the first line whole.
            const std::size_t last = room > 0 ? rest.rfind('\n', room - 1) : std::string_view::npos;
            cut = last != std::string_view::npos ? last + 1
                  : piece.ended.empty()          ? rest.find('\n') + 1
                                                 : 0;
        }
        if (cut == 0) {
            break;
        }
        const std::string_view taken = rest.substr(0, cut);
        const auto lines = static_cast<std::size_t>(std::count(taken.begin(), taken.end(), '\n'));
        piece.ended.append(taken);
        chunk.taken += cut;
        chunk.lines -= lines;
        bytes_ -= cut;
        lineCount_ -= lines;
        if (chunk.taken == chunk.text.size()) {
            lines_.pop_front();
        }
        if (piece.ended.size() >= budget) {
            break;
        }
    }
    if (lines_.empty() && currentChanged_ && withCurrent) {
        // Bounded once a piece, not at every read that changes it.
        lineBound_.restart();
        piece.current = lineBound_.feed(terminal_.current());
        piece.withCurrent = true;
        currentChanged_ = false;
    }
    return piece;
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
