// Fuzz target: the terminal's parser. The input's first byte says how many of the following
// bytes are cuts between reads (at most 15); the rest is the output, repaired as the reader
// repairs it. Whatever the input, the text handed on holds no control and no line or paragraph
// separator, the parameters, intermediates and strings stay within their bounds, and what is found
// does not depend on where the reads were cut.
#include "cut_output.h"
#include "logic/terminal_parser.h"
#include "logic/utf8_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <string>
#include <string_view>

namespace {

using fuzz::violation;

// Every event written out; runs of text joined, since a cut may split one.
class Recorder : public logic::TerminalParser::Handler {
  public:
    std::string events;

  private:
    void print(std::string_view text) override {
        if (text.empty() || !g_utf8_validate_len(text.data(), text.size(), nullptr))
            violation("text that is empty or not UTF-8");
        for (std::size_t at = 0; at < text.size(); ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte < 0x20 || byte == 0x7F)
                violation("a control in the text");
            if (byte == 0xC2 && at + 1 < text.size() &&
                static_cast<unsigned char>(text[at + 1]) < 0xA0)
                violation("a C1 control in the text");
            if (byte == 0xE2 && text.substr(at, 3) >= "\xE2\x80\xA8" &&
                text.substr(at, 3) <= "\xE2\x80\xA9")
                violation("a line or paragraph separator in the text");
        }
        if (!printing_)
            events += "P";
        events.append(text);
        printing_ = true;
    }
    void execute(char control) override {
        if (static_cast<unsigned char>(control) >= 0x20 || control == 0x1B)
            violation("an execute of no C0 control");
        add(std::string("X") + control);
    }
    void csi(char final, const logic::TerminalParameters& parameters,
             std::string_view intermediates) override {
        add("C" + bounded(parameters, intermediates) + final);
    }
    void esc(char final, std::string_view intermediates) override {
        add("E" + bounded(logic::TerminalParameters{}, intermediates) + final);
    }
    void osc(std::string_view text) override {
        if (text.size() > logic::TerminalParser::stringCapacity)
            violation("a string past its bound");
        add("O" + std::string(text));
    }
    void dcs(char final, const logic::TerminalParameters& parameters,
             std::string_view intermediates, std::string_view data) override {
        if (data.size() > logic::TerminalParser::stringCapacity)
            violation("a string past its bound");
        add("D" + bounded(parameters, intermediates) + final + std::string(data));
    }
    static std::string bounded(const logic::TerminalParameters& parameters,
                               std::string_view intermediates) {
        if (parameters.size() > logic::TerminalParameters::capacity ||
            intermediates.size() > logic::TerminalParser::intermediateCapacity)
            violation("parameters or intermediates past their bound");
        std::string text(intermediates);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const int value = parameters.get(i, -1);
            if (value < -1 || value > logic::TerminalParameters::maxValue)
                violation("a parameter past its bound");
            text += ";" + std::to_string(value);
        }
        return text;
    }
    void add(const std::string& event) {
        events += event;
        printing_ = false;
    }
    bool printing_ = false;
};

std::string parsed(std::string_view text, std::string_view cuts) {
    logic::Utf8Stream repair;
    logic::TerminalParser parser;
    Recorder recorder;
    std::size_t at = 0, cut = 0;
    while (at < text.size()) {
        const std::size_t length =
            cut < cuts.size() ? static_cast<unsigned char>(cuts[cut]) : text.size() - at;
        parser.feed(repair.feed(text.substr(at, std::min(length, text.size() - at))), recorder);
        at += std::min(length, text.size() - at);
        ++cut;
    }
    parser.feed(repair.finish(), recorder);
    return recorder.events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CutOutput input =
        fuzz::cutOutput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed(input.text, input.cuts) != parsed(input.text, {}))
        violation("what is found depends on where the reads were cut");
    return 0;
}
