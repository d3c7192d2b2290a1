#include "logic/line_bound.h"

#include <algorithm>

namespace logic {

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string LineBound::feed(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / bound_ + 1);
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t lineRest = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        if (lineLength_ + lineRest <= bound_) {
            const std::size_t taken = lineFeed == std::string_view::npos ? lineRest : lineRest + 1;
            out.append(text.substr(0, taken));
            lineLength_ = lineFeed == std::string_view::npos ? lineLength_ + lineRest : 0;
            text.remove_prefix(taken);
            continue;
        }
        // Fill the line up to the bound, back to the start of the character the bound cuts.
        std::size_t cut = bound_ - std::min(lineLength_, bound_);
        while (cut > 0 && isContinuationByte(text[cut])) {
            --cut;
        }
        if (cut == 0 && lineLength_ == 0) {
            // A bound shorter than one character: the character stands alone on its line.
            cut = 1;
            while (cut < text.size() && isContinuationByte(text[cut])) {
                ++cut;
            }
            out.append(text.substr(0, cut));
            lineLength_ = cut;
            text.remove_prefix(cut);
            continue;
        }
        out.append(text.substr(0, cut));
        out.push_back('\n');
        lineLength_ = 0;
        text.remove_prefix(cut);
    }
    return out;
}

} // namespace logic
