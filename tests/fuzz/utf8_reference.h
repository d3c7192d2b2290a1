#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Repairs a whole text at once, following Unicode's table of well-formed byte sequences: a
// character that is well formed is kept, each maximal ill-formed subpart becomes one U+FFFD,
// and so does a zero byte. Written independently of the streaming repair it checks.
std::string referenceUtf8Repair(std::string_view text);

} // namespace fuzz
