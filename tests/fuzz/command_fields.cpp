/*
 * Turns one fuzz input into the window's fields, then derives two things from them that must
 * match: the command line composed by the logic functions, and the plain words it should amount
 * to. The expected words are built without any quoting, so they can judge the quoting of the
 * composed line. Both sides must treat the switches alike and keep the same order: connections,
 * bandwidth, address.
 */
#include "command_fields.h"

#include "logic/command_line.h"

#include <algorithm>

namespace fuzz {

namespace {

// Without a zero byte the field takes all that is left and rest becomes empty, so the fields after
// it come out empty.
std::string takeField(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    std::string field(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return field;
}

void appendWords(std::vector<std::string>& words, std::string_view text) {
    for (auto& word : blankSeparatedWords(text))
        words.push_back(std::move(word));
}

} // namespace

CommandFields commandFieldsFrom(std::string_view data) {
    CommandFields fields;
    if (data.empty())
        return fields;
    // Bits above the lowest two are ignored: 0x61 switches on connections only, 0x63 both options.
    const auto switches = static_cast<unsigned char>(data.front());
    fields.connectionsOn = (switches & 1U) != 0;
    fields.bandwidthOn = (switches & 2U) != 0;
    std::string_view rest = data.substr(1);
    fields.connections = takeField(rest);
    fields.bandwidth = takeField(rest);
    fields.address = takeField(rest);
    return fields;
}

std::string composedCommand(const CommandFields& fields) {
    const std::string connections =
        fields.connectionsOn ? logic::optionText("-n ", fields.connections) : "";
    const std::string bandwidth =
        fields.bandwidthOn ? logic::optionText("-s ", fields.bandwidth) : "";
    return logic::composeCommandLine(connections, bandwidth, fields.address);
}

std::vector<std::string> expectedWords(const CommandFields& fields) {
    std::vector<std::string> words{"axel"};
    // A switched-on option gives its "-n" even when its field is blank.
    if (fields.connectionsOn) {
        words.emplace_back("-n");
        appendWords(words, fields.connections);
    }
    if (fields.bandwidthOn) {
        words.emplace_back("-s");
        appendWords(words, fields.bandwidth);
    }
    appendWords(words, fields.address);
    return words;
}

std::vector<std::string> blankSeparatedWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        // find() gives npos when no blank follows, and min() turns that into the end of the text.
        // Only the space separates; a tab stays inside its word.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        words.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

} // namespace fuzz
