// Replays fuzz inputs of the command-line target through the real /bin/bash: each composed
// command line runs with axel defined as a shell function that prints its words, and those
// words must be exactly the fields' words. Usage: bash_words_check FILE_OR_FOLDER...
#include "bash_run.h"
#include "command_fields.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each zero byte ends a word rather than separating two: "a\0b\0" gives a and b with no empty word
// after them, while "a\0\0" gives a and one empty word. An empty argument that bash saw is
// therefore kept and compared. Text after the last zero byte becomes a word of its own.
std::vector<std::string> zeroSeparated(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return words;
}

// The backslash is escaped along with the bytes outside printable ASCII, so the four characters
// \x0a in a word cannot be mistaken in the report for an escaped line feed.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

// True when bash sees exactly the fields' words in the command composed from this input.
bool bashAgrees(const fs::path& input) {
    std::ifstream file(input, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto fields = fuzz::commandFieldsFrom(data);
    const std::string command = fuzz::composedCommand(fields);
    // printf repeats its format for each argument, so the name axel and then every word comes out
    // ended by a zero byte, which no shell word can contain. The line feed ends the definition
    // before bash reads the composed command.
    const auto result =
        test_support::runBash("axel() { printf '%s\\0' axel \"$@\"; }\n" + command, true);
    const auto words = zeroSeparated(result.output);
    if (result.status == 0 && words == fuzz::expectedWords(fields))
        return true;
    std::fprintf(stderr, "FAIL %s\n  command: %s\n  bash status %d, words:", input.c_str(),
                 printable(command).c_str(), result.status);
    for (const auto& word : words)
        std::fprintf(stderr, " <%s>", printable(word).c_str());
    std::fprintf(stderr, "\n");
    return false;
}

std::vector<fs::path> inputFiles(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) {
            files.emplace_back(argv[i]);
            continue;
        }
        // Only the regular files directly in the folder are taken; its subfolders are not entered.
        for (const auto& entry : fs::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    // A directory iterator gives entries in no specified order, so sorting keeps the order of the
    // reports the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    const auto files = inputFiles(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "bash_words_check: no inputs given\n");
        return 2;
    }
    std::size_t failures = 0;
    for (const auto& file : files)
        failures += bashAgrees(file) ? 0 : 1;
    std::printf("bash_words_check: %zu inputs through /bin/bash, %zu disagreements\n", files.size(),
                failures);
    // The status is 0 when every input agrees, 1 when at least one does not, and 2 above when
    // there was nothing to check.
    return failures == 0 ? 0 : 1;
}
