// Fuzz target: a composed command line, read back as the shell reads it, must give exactly the
// words of the fields and nothing the shell could act on. The run script afterwards hands the
// corpus this target produced to the real bash (bash_words_check.cpp).
#include "command_fields.h"
#include "shell_quote_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields =
        fuzz::commandFieldsFrom(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string command = fuzz::composedCommand(fields);
    const auto words = fuzz::decodeQuotedWords(command);
    if (!words) {
        std::fprintf(stderr, "property violated: the shell could read more than words in: %s\n",
                     command.c_str());
        std::abort();
    }
    if (*words != fuzz::expectedWords(fields)) {
        std::fprintf(stderr, "property violated: the words differ from the fields' in: %s\n",
                     command.c_str());
        std::abort();
    }
    return 0;
}
