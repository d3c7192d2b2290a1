#pragma once

#include <optional>
#include <string_view>

namespace fuzz {

// 128-bit integers are a compiler extension; __extension__ keeps -Wpedantic quiet about them.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The number fields' reading rules written out as plainly as possible, with 128-bit arithmetic
// so that no overflow check can go wrong. Gives the value with its sign, or nothing.
std::optional<Int128> referenceWholeNumber(std::string_view text);

} // namespace fuzz
