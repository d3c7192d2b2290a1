#include "logic/axel_progress.h"

namespace logic {

namespace {

// `[%3d%%]` and the two characters axel writes right after it.
constexpr std::size_t markLength = 8;
constexpr std::string_view percentEnd = "%]";
constexpr std::string_view dotsFollow = "  ";
constexpr std::string_view barFollows = " [";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the start of a line can still grow into a mark.
bool mayBeMark(std::string_view head) {
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        bool fits = false;
        if (i == 0) {
            fits = c == '[';
        } else if (i <= 3) {
            // The number is right-aligned in three places: blanks, then at least one digit.
            const bool afterDigit = i > 1 && isDigit(head[i - 1]);
            fits = isDigit(c) || (c == ' ' && !afterDigit && i < 3);
        } else if (i <= 5) {
            fits = c == percentEnd[i - 4];
        } else {
            fits = c == dotsFollow[i - 6] || c == barFollows[i - 6];
        }
        if (!fits) {
            return false;
        }
    }
    return head.size() < markLength || head.substr(6) == dotsFollow || head.substr(6) == barFollows;
}

// The percentage of a whole mark, when it is one.
std::optional<int> percentageOf(std::string_view mark) {
    if (mark.size() != markLength || !mayBeMark(mark)) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : mark.substr(1, 3)) {
        if (isDigit(c)) {
            value = value * 10 + (c - '0');
        }
    }
    return value <= 100 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<int> AxelProgress::feed(std::string_view chunk) {
    for (const char c : chunk) {
        if (c == '\n' || c == '\r') {
            head_.clear();
            atLineStart_ = true;
            continue;
        }
        if (!atLineStart_) {
            continue;
        }
        head_ += c;
        if (!mayBeMark(head_)) {
            atLineStart_ = false;
        } else if (head_.size() == markLength) {
            if (const std::optional<int> percentage = percentageOf(head_)) {
                latest_ = percentage;
            }
            atLineStart_ = false;
        }
    }
    return latest_;
}

} // namespace logic
