#include "utf8_reference.h"

namespace fuzz {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct LeadByte {
    int continuations; // bytes after the lead; 0 for a byte that never starts a character
    unsigned char secondLow;
    unsigned char secondHigh;
};

// One row per lead byte range of the table of well-formed UTF-8 byte sequences.
LeadByte leadByte(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, 0x80, 0xBF};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many bytes from pos on belong to the longest well-formed start of one character.
std::size_t wellFormedLength(std::string_view text, std::size_t pos, const LeadByte& lead) {
    std::size_t end = pos + 1;
    for (int i = 0; i < lead.continuations && end < text.size(); ++i, ++end) {
        const auto byte = static_cast<unsigned char>(text[end]);
        const unsigned char low = i == 0 ? lead.secondLow : 0x80;
        const unsigned char high = i == 0 ? lead.secondHigh : 0xBF;
        if (byte < low || byte > high)
            break;
    }
    return end - pos;
}

} // namespace

std::string referenceUtf8Repair(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x01 && byte <= 0x7F) {
            out += text[pos++];
            continue;
        }
        const LeadByte lead = leadByte(byte);
        if (lead.continuations == 0) {
            out += kReplacement;
            ++pos;
            continue;
        }
        const std::size_t length = wellFormedLength(text, pos, lead);
        if (length == static_cast<std::size_t>(lead.continuations) + 1)
            out += text.substr(pos, length);
        else
            out += kReplacement;
        pos += length;
    }
    return out;
}

} // namespace fuzz
