/*
 * Checks how the texts of the input fields become one command line for the shell. Blanks separate
 * words, words with special characters get single quotes, and no blank is trimmed. Fixed tables
 * pin the exact strings first. Then the composed line runs in a real bash, where a shell function
 * named axel prints its arguments, and these must equal the field's text split at blanks.
 */
#include "bash_run.h"
#include "logic/command_line.h"
#include "scratch_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using logic::composeCommandLine;
using logic::optionText;
using logic::quoteShellWords;

// A field's text, or nothing when its check box is off and the option stays empty.
using FieldText = std::optional<std::string>;

struct CompositionCase {
    FieldText connections;
    FieldText bandwidth;
    std::string address;
    std::string expected;
};

// An absent text gives an empty piece, while an empty text still gives the prefix, so "-n " stays
// in the line.
std::string option(std::string_view prefix, const FieldText& text) {
    return text ? optionText(prefix, *text) : std::string();
}

TEST(CommandLine, ComposesOptionsAndAddressPieceByPiece) {
    // The pieces are joined by one blank each, even when a piece is empty. With both options
    // absent, three blanks stand between axel and the address; with an emptied connections field,
    // the prefix's own blank and two joining ones follow -n.
    const std::vector<CompositionCase> cases = {
        // The four combinations of the two options with the window's start values.
        {"7", {}, "Download-url", "axel -n 7  Download-url"},
        {"7", "5242880", "Download-url", "axel -n 7 -s 5242880 Download-url"},
        {{}, "5242880", "Download-url", "axel  -s 5242880 Download-url"},
        {{}, {}, "Download-url", "axel   Download-url"},
        // Nothing is trimmed: an empty address leaves the blank before it.
        {"7", {}, "", "axel -n 7  "},
        {{}, {}, "", "axel   "},
        // An emptied connections field keeps the option's own blank.
        {"", {}, "Download-url", "axel -n   Download-url"},
        {"99", {}, "Download-url", "axel -n 99  Download-url"},
        {"ab", {}, "Download-url", "axel -n ab  Download-url"},
        {" ", {}, "Download-url", "axel -n    Download-url"},
        {"7", "99999999", "Download-url", "axel -n 7 -s 99999999 Download-url"},
        // Quoting: a field can only ever name words.
        {"\xC3\xA4", {}, "Download-url", "axel -n '\xC3\xA4'  Download-url"},
        {"&7", {}, "Download-url", "axel -n '&7'  Download-url"},
        {"7", {}, "http://h/f?a=1&b=2", "axel -n 7  'http://h/f?a=1&b=2'"},
        {"7", {}, "http://h/$(touch x)", "axel -n 7  'http://h/$(touch' 'x)'"},
        {"7", {}, "http://h/it's", "axel -n 7  'http://h/it'\\''s'"},
        {"7", {}, "http://a/f.iso http://b/f.iso", "axel -n 7  http://a/f.iso http://b/f.iso"},
        {"7", {}, " http://a/f.iso  ", "axel -n 7   http://a/f.iso  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(
            composeCommandLine(option("-n ", c.connections), option("-s ", c.bandwidth), c.address),
            c.expected);
    }
}

TEST(CommandLine, QuotesExactlyTheWordsThatNeedIt) {
    // Inside single quotes the shell takes everything literally except the quote itself, which is
    // written by closing, adding an escaped quote and opening again: a'b becomes 'a'\''b'. Only
    // the blank separates words, so a tab is quoted as part of its word, and an empty text gives
    // no word at all, not a pair of quotes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"   ", "   "},
        {"abcXYZ019@%_+=:,./-", "abcXYZ019@%_+=:,./-"},
        {" a  b ", " a  b "},
        {"a&b", "'a&b'"},
        {"'", "''\\'''"},
        {"a'b'c", "'a'\\''b'\\''c'"},
        {"tab\there", "'tab\there'"},
        {"~", "'~'"},
        {"*.iso", "'*.iso'"},
        {"$HOME x", "'$HOME' x"},
        {"\"", "'\"'"},
        {"\\", "'\\'"},
        {"#", "'#'"},
        {"\xE2\x82\xAC", "'\xE2\x82\xAC'"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(quoteShellWords(text), expected);
        // The prefix goes in as it is; only the text after it is quoted.
        EXPECT_EQ(optionText("-n ", text), "-n " + expected);
    }
}

// Splits at blanks alone, as the quoting does, so tabs and line feeds stay inside their word.
std::vector<std::string> blankSeparatedWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further blank, find gives npos, and min turns that into the text's end; pos
        // then passes the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        // Blanks at the start or in a row would otherwise give empty words, which the shell does
        // not pass on.
        if (end > pos)
            words.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}

// Words as the shell function below prints them, each ended by a zero byte.
std::vector<std::string> zeroEndedWords(const std::string& output) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    // A zero byte is the one byte an argument cannot hold, so it separates even words with line
    // feeds in them. Afterwards pos stands behind the last zero byte, which must be the output's
    // end.
    for (std::size_t end; (end = output.find('\0', pos)) != std::string::npos; pos = end + 1)
        words.push_back(output.substr(pos, end - pos));
    EXPECT_EQ(pos, output.size()) << "output not ended by a zero byte";
    return words;
}

// A shell function in place of the tool, so the composed line runs as it is but only prints
// the words the tool would receive.
const std::string printWords = "axel() { for w in \"$@\"; do printf '%s\\0' \"$w\"; done; }; ";

// Left unquoted, many of these would create the marker file, while others would be expanded, split
// differently or end a quote early. The last two rows add bytes that are not valid UTF-8, a line
// feed and control characters.
std::vector<std::string> hostileTexts(const std::string& marker) {
    return {
        "http://h/f?a=1&b=2",
        "http://h/$(touch " + marker + ")",
        "`touch " + marker + "`",
        "a;touch " + marker,
        "a && touch " + marker,
        "a|touch " + marker,
        "a >" + marker,
        "$(touch${IFS}" + marker + ")",
        "http://h/it's 'quoted' \"double\" back\\slash",
        "http://a/f.iso http://b/f.iso",
        "  leading and  trailing  ",
        "* ~ $HOME ${HOME} {a,b} [ab] !! #c a#b",
        "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF\xFE",
        "tab\there new\nline \x01\x7F",
    };
}

void expectShellSeesWords(const std::string& connections, const std::string& address) {
    SCOPED_TRACE(connections + " | " + address);
    const std::string line =
        composeCommandLine(optionText("-n ", connections), optionText("-s ", "5242880"), address);
    // The function's arguments do not include its own name, so the list starts with -n.
    std::vector<std::string> expected = {"-n"};
    for (const auto& w : blankSeparatedWords(connections))
        expected.push_back(w);
    expected.insert(expected.end(), {"-s", "5242880"});
    for (const auto& w : blankSeparatedWords(address))
        expected.push_back(w);
    // The function is defined ahead of the line in the same script, so bash calls it and not a
    // program of that name.
    const auto result = test_support::runBash(printWords + line);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(zeroEndedWords(result.output), expected);
}

TEST(CommandLine, RealBashSeesTheFieldsWordsAndRunsNothing) {
    const test_support::ScratchFolder scratch;
    const std::string marker = scratch / "ran";
    for (const auto& text : hostileTexts(marker)) {
        // Each text goes through both fields, since the option and the address are quoted by
        // separate calls.
        expectShellSeesWords("7", text);
        expectShellSeesWords(text, "Download-url");
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
    // An empty folder also rules out files left there under another name than the marker's.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST(CommandLine, RealBashSeesRandomWordsUnchanged) {
    // The fixed seed gives the same texts on each run with the same library, so a failing round
    // can be repeated.
    std::mt19937 random(20260610);
    // Zero is left out because a script given to bash as an argument would end there.
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> length(0, 30);
    for (int round = 0; round < 100; ++round) {
        std::string text;
        // About one byte in four is a blank, so most texts have several words; a length of 0 tries
        // the empty address.
        for (int n = length(random); n > 0; --n)
            text += static_cast<char>(random() % 4 == 0 ? ' ' : byte(random));
        expectShellSeesWords("7", text);
    }
}

} // namespace
