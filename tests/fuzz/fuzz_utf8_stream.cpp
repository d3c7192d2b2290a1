// Fuzz target: the streaming UTF-8 repair of output chunks. The input carries where the chunks
// are cut: its first byte says how many of the following bytes are chunk lengths (at most 15);
// the rest is the output text, its remainder fed as one last chunk. Whatever the cuts, every
// piece handed on must be valid for GTK, the whole must equal repairing the text in one go, and
// valid text must come through unchanged.
#include "cut_output.h"
#include "logic/utf8_stream.h"
#include "utf8_reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <string>
#include <string_view>

namespace {

using fuzz::violation;

// GTK's own test: with a length given, a zero byte counts as invalid too.
bool validForGtk(std::string_view text) {
    return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

std::string feedChecked(logic::Utf8Stream& stream, std::string_view chunk) {
    std::string piece = stream.feed(chunk);
    if (!validForGtk(piece))
        violation("feed() handed on text that GTK refuses");
    return piece;
}

std::string finishChecked(logic::Utf8Stream& stream) {
    std::string rest = stream.finish();
    if (!rest.empty() && rest != "\xEF\xBF\xBD")
        violation("finish() gave something other than nothing or one U+FFFD");
    return rest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CutOutput input =
        fuzz::cutOutput(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string expected = fuzz::referenceUtf8Repair(input.text);
    if (validForGtk(input.text) && expected != input.text)
        violation("the reference changed valid text");

    logic::Utf8Stream stream;
    std::string shown;
    std::string_view rest = input.text;
    for (const char length : input.cuts) {
        const std::size_t take =
            std::min<std::size_t>(static_cast<unsigned char>(length), rest.size());
        shown += feedChecked(stream, rest.substr(0, take));
        rest.remove_prefix(take);
    }
    shown += feedChecked(stream, rest);
    shown += finishChecked(stream);
    if (shown != expected)
        violation("the chunked repair differs from repairing the whole text");

    // After finish() the stream starts afresh: the same text in one piece gives the same result.
    const std::string again = feedChecked(stream, input.text) + finishChecked(stream);
    if (again != expected)
        violation("a finished stream did not start afresh");
    return 0;
}
