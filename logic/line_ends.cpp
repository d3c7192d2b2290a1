#include "logic/line_ends.h"

namespace logic {

namespace {

bool isLineEndByte(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

std::string normaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isLineEndByte(c)) {
            out += c;
            continue;
        }
        out += '\n';
        // CR LF and LF CR are one line end; CR CR and LF LF are two.
        if (i + 1 < text.size() && isLineEndByte(text[i + 1]) && text[i + 1] != c)
            ++i;
    }
    return out;
}

} // namespace logic
