#include "logic/line_bound.h"

#include "logic/utf8.h"

#include <glib.h>

namespace logic {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// ASCII that is neither a blank nor a line end: only the line's bound can cut a run of it.
bool isPlain(char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != '\n' && c != layoutBreak && !isBlank(c);
}

// How many characters from `at` on pass the test, at most `room`.
template <class Test>
std::size_t runLength(std::string_view text, std::size_t at, std::size_t room, Test test) {
    std::size_t end = at;
    while (end < text.size() && end - at < room && test(text[end])) {
        ++end;
    }
    return end - at;
}

} // namespace

std::string LineBound::feed(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / bound_ + 1);
    std::size_t copied = 0; // the text before this is in out
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' || byte == layoutBreak) {
            lineLength_ = markRun_ = blankRun_ = 0;
            ++at;
            continue;
        }
        // A run of plain ASCII within the line's bound stays as it is, and so does a run of
        // blanks within both the line's bound and that of blanks.
        const std::size_t lineRoom = bound_ - std::min(bound_, lineLength_);
        if (const std::size_t plain = runLength(text, at, lineRoom, isPlain)) {
            lineLength_ += plain;
            markRun_ = blankRun_ = 0;
            at += plain;
            continue;
        }
        const std::size_t blankRoom = blankRunBound_ - std::min(blankRunBound_, blankRun_);
        if (const std::size_t blanks =
                runLength(text, at, std::min(lineRoom, blankRoom), isBlank)) {
            lineLength_ += blanks;
            blankRun_ += blanks;
            markRun_ = 0;
            at += blanks;
            continue;
        }
        const std::size_t length = std::min(utf8::characterLength(text[at]), text.size() - at);
        const bool mark = length > 1 && g_unichar_ismark(g_utf8_get_char_validated(
                                            text.data() + at, static_cast<gssize>(length)));
        const bool blank = isBlank(text[at]);
        markRun_ = mark ? markRun_ + length : 0;
        blankRun_ = blank ? blankRun_ + 1 : 0;
        // A character longer than a bound stands alone on its line.
        const bool pastBound = lineLength_ > 0 && lineLength_ + length > bound_;
        const bool pastMarkRun = lineLength_ > 0 && markRun_ > markRunBound_;
        const bool pastBlankRun = lineLength_ > 0 && blankRun_ > blankRunBound_;
        if (pastBound || pastMarkRun || pastBlankRun) {
            out.append(text.substr(copied, at - copied));
            out.push_back(layoutBreak);
            copied = at;
            lineLength_ = 0;
            markRun_ = mark ? length : 0;
            blankRun_ = blank ? 1 : 0;
        }
        lineLength_ += length;
        at += length;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace logic
