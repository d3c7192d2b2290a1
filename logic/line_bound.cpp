#include "logic/line_bound.h"

#include <glib.h>

namespace logic {

namespace {

// The length of the UTF-8 character that starts with this byte.
std::size_t characterLength(char first) {
    const auto byte = static_cast<unsigned char>(first);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

} // namespace

std::string LineBound::feed(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / bound_ + 1);
    for (std::size_t at = 0; at < text.size();) {
        // A run of plain ASCII within the line's bound goes as it is.
        std::size_t plain = at;
        while (plain < text.size() && plain - at < bound_ - std::min(bound_, lineLength_) &&
               static_cast<unsigned char>(text[plain]) < 0x80 && text[plain] != '\n' &&
               text[plain] != ' ' && text[plain] != '\t') {
            ++plain;
        }
        if (plain > at) {
            out.append(text.substr(at, plain - at));
            lineLength_ += plain - at;
            markRun_ = blankRun_ = 0;
            at = plain;
            continue;
        }
        if (text[at] == '\n') {
            out.push_back('\n');
            lineLength_ = markRun_ = blankRun_ = 0;
            ++at;
            continue;
        }
        const std::size_t length = std::min(characterLength(text[at]), text.size() - at);
        const std::string_view character = text.substr(at, length);
        const bool mark = length > 1 && g_unichar_ismark(g_utf8_get_char_validated(
                                            character.data(), static_cast<gssize>(length)));
        const bool blank = text[at] == ' ' || text[at] == '\t';
        markRun_ = mark ? markRun_ + length : 0;
        blankRun_ = blank ? blankRun_ + 1 : 0;
        // A character longer than a bound stands alone on its line.
        const bool pastBound = lineLength_ > 0 && lineLength_ + length > bound_;
        const bool pastMarkRun = lineLength_ > 0 && markRun_ > markRunBound_;
        const bool pastBlankRun = lineLength_ > 0 && blankRun_ > blankRunBound_;
        if (pastBound || pastMarkRun || pastBlankRun) {
            out.push_back('\n');
            lineLength_ = 0;
            markRun_ = mark ? length : 0;
            blankRun_ = blank ? 1 : 0;
        }
        out.append(character);
        lineLength_ += length;
        at += length;
    }
    return out;
}

} // namespace logic
