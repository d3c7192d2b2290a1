/*
 * Walks the command once, joining quoted runs, escaped quotes and inert characters into the
 * current word until an unquoted blank ends it. Any other byte outside quotes, or a quote left
 * open, makes the whole result empty.
 */
#include "shell_quote_decoder.h"

namespace fuzz {

namespace {

bool isInertChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("@%_+=:,./-").find(c) != std::string_view::npos;
}

// Appends the quoted run that starts after the opening quote at pos; false if it never closes.
bool readQuoted(std::string_view command, std::size_t& pos, std::string& word) {
    // Nothing escapes a quote inside single quotes, so the next one closes the run.
    const std::size_t close = command.find('\'', pos);
    if (close == std::string_view::npos)
        return false;
    word += command.substr(pos, close - pos);
    pos = close + 1;
    return true;
}

} // namespace

std::optional<std::vector<std::string>> decodeQuotedWords(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    std::size_t pos = 0;
    while (pos < command.size()) {
        const char c = command[pos++];
        if (c == ' ') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quotes are read, so that '' counts as an empty word while a run of blanks
        // adds none.
        inWord = true;
        if (c == '\'') {
            if (!readQuoted(command, pos, word))
                return std::nullopt;
        } else if (c == '\\' && pos < command.size() && command[pos] == '\'') {
            // With this, 'a'\''b' reads as the single word a'b.
            word += '\'';
            ++pos;
        } else if (isInertChar(c)) {
            word += c;
        } else {
            return std::nullopt;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace fuzz
