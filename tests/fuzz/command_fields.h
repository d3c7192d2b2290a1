#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The window's inputs to the command line, as one fuzz input carries them: a first byte whose
// two low bits switch the connections and bandwidth options on, then the connections field,
// the bandwidth field and the address field, each ended by a zero byte (which no field can hold)
// or by the end of the data.
struct CommandFields {
    bool connectionsOn = false;
    bool bandwidthOn = false;
    std::string connections;
    std::string bandwidth;
    std::string address;
};

CommandFields commandFieldsFrom(std::string_view data);

// The command line composed from the fields, the way the main window does it.
std::string composedCommand(const CommandFields& fields);

// The words the shell must see: axel, each switched-on option with the words of its field,
// then the words of the address field.
std::vector<std::string> expectedWords(const CommandFields& fields);

// A field's words: its text split at blanks, runs of blanks separating like one.
std::vector<std::string> blankSeparatedWords(std::string_view text);

} // namespace fuzz
