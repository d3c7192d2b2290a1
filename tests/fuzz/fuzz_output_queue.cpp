// Fuzz target: a run's output on its way to the text area, through the terminal line rules and
// the queue. The input carries where the reads are cut and how much each piece takes: its first
// byte says how many of the following bytes are cuts (at most 15); the rest is the output,
// repaired as the reader repairs it. Whatever the cuts and budgets, what the area would show
// must be text GTK accepts, with no control but tab and line feed, in lines within their
// bound, and the same as when the output comes in one read.
#include "area_model.h"
#include "cut_output.h"
#include "logic/output_queue.h"
#include "logic/utf8_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <string>
#include <string_view>

namespace {

constexpr logic::OutputQueue::Bounds bounds{1u << 20, 1u << 26, 64, 16, 32};

using fuzz::violation;

void check(std::string_view text) {
    if (!g_utf8_validate_len(text.data(), text.size(), nullptr))
        violation("a piece GTK refuses");
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F)
            violation("a control character other than tab and line feed");
    }
    std::size_t line = 0;
    for (const char c : text) {
        line = c == '\n' ? 0 : line + 1;
        if (line > bounds.lineBytes)
            violation("a line longer than its bound");
    }
}

// What the area shows at the end: the ended lines, then the line still being written.
std::string shown(std::string_view text, std::string_view cuts) {
    logic::Utf8Stream repair;
    logic::OutputQueue queue(bounds);
    test_support::AreaModel area;
    std::size_t at = 0, cut = 0;
    const auto takeSome = [&](std::size_t budget) {
        const logic::OutputQueue::Piece piece = queue.take(budget);
        if (piece.shows) {
            area.apply(piece.edit);
            check(area.laidOut());
        }
    };
    while (at < text.size()) {
        const std::size_t length =
            cut < cuts.size() ? static_cast<unsigned char>(cuts[cut]) : text.size() - at;
        queue.push(repair.feed(text.substr(at, std::min(length, text.size() - at))));
        takeSome(cut < cuts.size() ? 1 + static_cast<unsigned char>(cuts[cut]) % 64 : 1u << 20);
        at += std::min(length, text.size() - at);
        ++cut;
    }
    queue.push(repair.finish());
    while (!queue.empty()) {
        takeSome(1u << 20);
    }
    return area.laidOut();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CutOutput input =
        fuzz::cutOutput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (shown(input.text, input.cuts) != shown(input.text, {}))
        violation("what shows depends on where the reads were cut");
    return 0;
}
