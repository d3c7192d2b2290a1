#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Reads a command line the way bash reads one that holds only blanks, words of characters that
// bash gives no meaning, single-quoted runs and \' between them. Gives the words, or nothing
// when any byte outside quotes could mean something more to the shell (so a text that would
// need a real shell to understand it counts as a failure of the quoting).
std::optional<std::vector<std::string>> decodeQuotedWords(std::string_view command);

} // namespace fuzz
