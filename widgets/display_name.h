#pragma once

#include <string>

namespace widgets {

// A path as text for a field, which holds UTF-8 only: the name the desktop shows for it, with
// U+FFFD in place of the bytes it cannot read. Dropping or guessing those bytes might name
// another, existing folder; U+FFFD names none.
std::string displayName(const std::string& path);

} // namespace widgets
