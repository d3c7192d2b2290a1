#include "logic/utf8_stream.h"

#include <cstdint>

namespace logic {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// How a lead byte constrains its sequence: the total length and the range of the second byte,
// which is what rules out overlong forms, surrogates and values above U+10FFFF.
struct LeadRule {
    std::size_t length = 0; // 0: the byte never starts a character
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
};

LeadRule leadRule(std::uint8_t lead) {
    if (lead >= 0x01 && lead <= 0x7F)
        return {1};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    return {}; // zero byte, continuation bytes, C0, C1, F5-FF
}

std::uint8_t byteAt(std::string_view text, std::size_t pos) {
    return static_cast<std::uint8_t>(text[pos]);
}

// How many bytes from pos on belong to one well-formed (possibly incomplete) sequence.
std::size_t wellFormedPrefix(std::string_view text, std::size_t pos, const LeadRule& rule) {
    std::size_t count = 1;
    while (count < rule.length && pos + count < text.size()) {
        const std::uint8_t next = byteAt(text, pos + count);
        const std::uint8_t low = count == 1 ? rule.secondLow : 0x80;
        const std::uint8_t high = count == 1 ? rule.secondHigh : 0xBF;
        if (next < low || next > high)
            break;
        ++count;
    }
    return count;
}

} // namespace

std::string Utf8Stream::feed(std::string_view chunk) {
    std::string joined;
    std::string_view text = chunk;
    if (!pending_.empty()) {
        joined = pending_ + std::string(chunk);
        text = joined;
        pending_.clear();
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Plain ASCII, most output, goes a run at a time.
        std::size_t plain = pos;
        while (plain < text.size() && byteAt(text, plain) != 0 && byteAt(text, plain) < 0x80) {
            ++plain;
        }
        if (plain > pos) {
            out.append(text.substr(pos, plain - pos));
            pos = plain;
            continue;
        }
        const LeadRule rule = leadRule(byteAt(text, pos));
        if (rule.length == 0) {
            out += replacementCharacter;
            ++pos;
            continue;
        }
        const std::size_t count = wellFormedPrefix(text, pos, rule);
        if (count == rule.length) {
            out.append(text.substr(pos, count));
        } else if (pos + count == text.size()) {
            // Cut at the chunk's end: the next chunk may complete it.
            pending_.assign(text.substr(pos, count));
        } else {
            out += replacementCharacter;
        }
        pos += count;
    }
    return out;
}

std::string Utf8Stream::finish() {
    const bool cutCharacterLeft = !pending_.empty();
    pending_.clear();
    return cutCharacterLeft ? std::string(replacementCharacter) : std::string();
}

} // namespace logic
