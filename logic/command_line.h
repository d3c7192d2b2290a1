#pragma once

#include <string>
#include <string_view>

namespace logic {

// Quotes each blank-separated word of a field's text for the shell, so that the text can only
// name words of the command and never run anything or split one word into several. The blanks
// themselves are kept byte for byte.
std::string quoteShellWords(std::string_view fieldText);

// One option of the axel command line, e.g. ("-n ", "7") gives "-n 7".
std::string optionText(std::string_view prefix, std::string_view fieldText);

// The axel command line: the tool, the two options (each possibly empty) and the address field.
// The blanks around an empty option stay, so the pieces keep their places.
std::string composeCommandLine(std::string_view connectionsOption, std::string_view bandwidthOption,
                               std::string_view address);

} // namespace logic
