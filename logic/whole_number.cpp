#include "logic/whole_number.h"

#include <limits>

namespace logic {

namespace {

constexpr std::size_t longestText = 255;

// The value of c as a digit of the base, or nothing when it is no such digit.
std::optional<unsigned> digitValue(char c, unsigned base) {
    unsigned value = 0;
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a') + 10;
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A') + 10;
    else
        return std::nullopt;
    if (value >= base)
        return std::nullopt;
    return value;
}

// Strips a base prefix from the front of text and gives the base it names.
unsigned takeBase(std::string_view& text) {
    if (text.empty())
        return 10;
    switch (text.front()) {
    case '$':
    case 'x':
    case 'X':
        text.remove_prefix(1);
        return 16;
    case '%':
        text.remove_prefix(1);
        return 2;
    case '&':
        text.remove_prefix(1);
        return 8;
    case '0':
        if (text.size() > 1 && (text[1] == 'x' || text[1] == 'X')) {
            text.remove_prefix(2);
            return 16;
        }
        return 10;
    default:
        return 10;
    }
}

// The digits' value, or nothing if a non-digit appears or the value reaches 2^64.
std::optional<std::uint64_t> readDigits(std::string_view digits, unsigned base) {
    if (digits.empty())
        return std::nullopt;
    constexpr std::uint64_t maximum = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : digits) {
        const auto digit = digitValue(c, base);
        if (!digit || value > (maximum - *digit) / base)
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

// Decimal texts are bound to the signed 64-bit range, with one more step on the negative side.
bool fitsSigned64(const WholeNumber& number) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return number.magnitude <= (number.negative ? largest + 1 : largest);
}

// The magnitude of a negative int64, computed without overflowing at the lowest value.
std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// -1, 0 or 1 as number is below, equal to or above value.
int compare(const WholeNumber& number, std::int64_t value) {
    const bool numberBelowZero = number.negative && number.magnitude != 0;
    const bool valueBelowZero = value < 0;
    if (numberBelowZero != valueBelowZero)
        return numberBelowZero ? -1 : 1;
    const std::uint64_t other = magnitudeOf(value);
    if (number.magnitude == other)
        return 0;
    const bool largerMagnitude = number.magnitude > other;
    return largerMagnitude != numberBelowZero ? 1 : -1;
}

} // namespace

bool WholeNumber::within(std::int64_t low, std::int64_t high) const {
    return compare(*this, low) >= 0 && compare(*this, high) <= 0;
}

std::optional<WholeNumber> readWholeNumber(std::string_view text) {
    if (text.size() > longestText)
        return std::nullopt;
    const std::size_t start = text.find_first_not_of(" \t");
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);

    WholeNumber number;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const unsigned base = takeBase(text);
    const auto magnitude = readDigits(text, base);
    if (!magnitude)
        return std::nullopt;
    number.magnitude = *magnitude;
    if (base == 10 && !fitsSigned64(number))
        return std::nullopt;
    return number;
}

} // namespace logic
