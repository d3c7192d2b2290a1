#include "logic/command_line.h"

namespace logic {

namespace {

// Characters that no shell reads as syntax, so a word made of them alone needs no quotes.
bool isPlainWordChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("@%_+=:,./-").find(c) != std::string_view::npos;
}

bool isPlainWord(std::string_view word) {
    for (char c : word)
        if (!isPlainWordChar(c))
            return false;
    return true;
}

void appendQuotedWord(std::string& out, std::string_view word) {
    if (isPlainWord(word)) {
        out += word;
        return;
    }
    // Inside single quotes the shell takes every byte literally; only a single quote itself has
    // to leave the quotes for a moment.
    out += '\'';
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
}

} // namespace

std::string quoteShellWords(std::string_view fieldText) {
    std::string out;
    out.reserve(fieldText.size() + 2);
    std::size_t pos = 0;
    while (pos < fieldText.size()) {
        if (fieldText[pos] == ' ') {
            out += ' ';
            ++pos;
            continue;
        }
        std::size_t end = fieldText.find(' ', pos);
        if (end == std::string_view::npos)
            end = fieldText.size();
        appendQuotedWord(out, fieldText.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

std::string optionText(std::string_view prefix, std::string_view fieldText) {
    std::string out(prefix);
    out += quoteShellWords(fieldText);
    return out;
}

std::string composeCommandLine(std::string_view connectionsOption, std::string_view bandwidthOption,
                               std::string_view address) {
    std::string out = "axel ";
    out += connectionsOption;
    out += ' ';
    out += bandwidthOption;
    out += ' ';
    out += quoteShellWords(address);
    return out;
}

} // namespace logic
