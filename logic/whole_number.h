#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace logic {

// A whole number as the number fields accept it: up to 2^64 - 1 in either direction, so a
// hexadecimal text can use all 64 bits and still carry a minus sign.
struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;

    // Whether low <= value <= high, compared at the full value (no wrap-around; -0 is 0).
    bool within(std::int64_t low, std::int64_t high) const;
};

// Reads a number field's text: leading blanks and tabs, one sign, an optional base prefix
// ($, x, X, 0x, 0X hexadecimal; % binary; & octal), then digits of that base up to the end.
// A decimal value must fit signed 64 bits; other bases must stay below 2^64.
// Gives nothing when the text is not such a number.
std::optional<WholeNumber> readWholeNumber(std::string_view text);

} // namespace logic
