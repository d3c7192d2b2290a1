/*
 * Keeps lines in a queue, oldest at the front, and hands the newest back as one block of text. The
 * byte count includes one line feed per line, so each way in or out must adjust it by the text's
 * size plus one.
 */
#include "logic/earlier_lines.h"

#include <algorithm>

namespace logic {

void EarlierLines::add(Line line) {
    bytes_ += line.text.size() + 1;
    lines_.push_back(std::move(line));
}

AreaEdit EarlierLines::takeNewest(std::size_t lines, std::size_t bytes) {
    std::size_t count = 0;
    std::size_t taken = 0;
    while (count < lines_.size()) {
        const std::size_t size = lines_[lines_.size() - 1 - count].text.size() + 1;
        // The first line is taken whatever the limits, so a call on a non-empty store makes
        // progress even when that line alone exceeds them.
        if (count > 0 && (count >= lines || taken + size > bytes)) {
            break;
        }
        taken += size;
        ++count;
    }
    const auto first = lines_.end() - static_cast<std::ptrdiff_t>(count);
    AreaEdit block;
    block.text.reserve(taken);
    std::size_t number = 0;
    for (auto line = first; line != lines_.end(); ++line, ++number) {
        block.text += line->text;
        if (line->areaBreak) {
            // Taken before the line feed is appended, so the offset is that of the line feed
            // itself.
            block.breaks.push_back(block.text.size());
        }
        block.text.push_back('\n');
        if (line->byCharacter) {
            if (!block.byCharacter.empty() && block.byCharacter.back().second + 1 == number) {
                block.byCharacter.back().second = number;
            } else {
                block.byCharacter.emplace_back(number, number);
            }
        }
    }
    lines_.erase(first, lines_.end());
    bytes_ -= taken;
    return block;
}

void EarlierLines::letOldestGo(std::size_t lines, std::size_t bytes) {
    while (!lines_.empty() && (lines_.size() > lines || bytes_ > bytes)) {
        bytes_ -= lines_.front().text.size() + 1;
        lines_.pop_front();
    }
}

void EarlierLines::clear() {
    lines_.clear();
    bytes_ = 0;
}

std::string EarlierLines::text() const {
    std::string all;
    all.reserve(bytes_);
    for (const Line& line : lines_) {
        all += line.text;
        all.push_back('\n');
    }
    return all;
}

} // namespace logic
