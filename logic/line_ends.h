#pragma once

#include <string>
#include <string_view>

namespace logic {

// Turns every CR, LF, CR LF and LF CR into one LF, reading left to right, so a text whose lines
// are separated by carriage returns alone shows as separate lines in a dialog.
std::string normaliseLineEnds(std::string_view text);

} // namespace logic
