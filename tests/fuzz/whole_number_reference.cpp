/*
 * Reads blanks, an optional sign, an optional base prefix and then digits up to the end of the
 * text, and checks the range only once the whole value is known. The arithmetic is 128 bits wide,
 * so the limits can be compared directly.
 */
#include "whole_number_reference.h"

namespace fuzz {

namespace {

// 99 is above every base, so the caller's one comparison refuses both non-digits and digits too
// large for the base.
int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Consumes a base prefix at text[i] and returns the base it announces.
int readBase(std::string_view text, std::size_t& i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c == '$' || c == 'x' || c == 'X') {
        ++i;
        return 16;
    }
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
        return 16;
    }
    if (c == '%') {
        ++i;
        return 2;
    }
    if (c == '&') {
        ++i;
        return 8;
    }
    return 10;
}

} // namespace

std::optional<Int128> referenceWholeNumber(std::string_view text) {
    if (text.size() >= 256)
        return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        minus = text[i++] == '-';
    const int base = readBase(text, i);
    // A sign or prefix with no digits after it, such as "-" or "$", is refused.
    if (i == text.size())
        return std::nullopt;

    const UInt128 cap = UInt128{1} << 65; // anything above 2^64 is too large for every base
    UInt128 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base)
            return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // The cap lies above every limit and further digits cannot bring the value below it, while
        // 2^65 times 16 still fits in 128 bits.
        if (value > cap)
            value = cap;
    }
    // Prefixed numbers have the same limit with either sign, so "-$FF" gives -255; in decimal,
    // 2^63 is accepted only with a minus.
    const UInt128 limit = base != 10 ? (UInt128{1} << 64) - 1
                          : minus    ? UInt128{1} << 63
                                     : (UInt128{1} << 63) - 1;
    if (value > limit)
        return std::nullopt;
    const auto signedValue = static_cast<Int128>(value);
    return minus ? -signedValue : signedValue;
}

} // namespace fuzz
