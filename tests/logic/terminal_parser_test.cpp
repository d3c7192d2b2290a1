// What the parser finds in a terminal's input, case by case: each event it hands on, written
// out as text.

#include "logic/terminal_parser.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <string>

namespace logic {
namespace {

std::string listed(const TerminalParameters& parameters) {
    std::string text;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // -1 stands for a parameter left out, which keeps it apart from a written 0: ";5" lists as
        // -1;5, "00" as 0, and no parameters at all as nothing.
        text += (i > 0 ? ";" : "") + std::to_string(parameters.get(i, -1));
    }
    return text;
}

// print(...) for text (runs joined, however the input was cut), ^X for a control, and the
// sequences with their parts.
class Recorder : public TerminalParser::Handler {
  public:
    std::string events;

  private:
    void print(std::string_view text) override {
        if (!printing_) {
            events += "print(";
        } else {
            // Takes off the closing bracket of the last print so that this text joins it: print(a)
            // and then b become print(ab). Without this, cut input would give other events than
            // whole input.
            events.pop_back();
        }
        events.append(text).append(")");
        printing_ = true;
    }
    // Caret notation adds 64 to the control's code: 7 becomes G, 10 becomes J.
    void execute(char control) override { add(std::string("^") + static_cast<char>(control + 64)); }
    // A private marker such as ? comes with the intermediates, so it stands before the first bar.
    void csi(char final, const TerminalParameters& parameters,
             std::string_view intermediates) override {
        add("csi(" + std::string(intermediates) + "|" + listed(parameters) + "|" + final + ")");
    }
    void esc(char final, std::string_view intermediates) override {
        add("esc(" + std::string(intermediates) + final + ")");
    }
    void osc(std::string_view text) override { add("osc(" + std::string(text) + ")"); }
    // The intermediates are not recorded. In dcs(1;2|||hidden) the middle bar is the final
    // character itself, between two separators.
    void dcs(char final, const TerminalParameters& parameters, std::string_view,
             std::string_view data) override {
        add("dcs(" + listed(parameters) + "|" + final + "|" + std::string(data) + ")");
    }
    void add(const std::string& event) {
        events += event;
        // Ends the run, so later text opens a new print. What the parser drops makes no call here
        // and so does not part the text around it.
        printing_ = false;
    }
    bool printing_ = false;
};

std::string parsed(const std::string& input, bool characterByCharacter) {
    TerminalParser parser;
    Recorder recorder;
    if (!characterByCharacter) {
        parser.feed(input, recorder);
    } else {
        // Cuts come between the characters of valid UTF-8, so a sequence is spread over several
        // feeds and the parser has to keep its state from one to the next.
        for (const char* c = input.c_str(); c < input.c_str() + input.size();) {
            const char* next = g_utf8_next_char(c);
            parser.feed(std::string_view(c, static_cast<std::size_t>(next - c)), recorder);
            c = next;
        }
    }
    return recorder.events;
}

struct Case {
    const char* name;
    std::string input;
    std::string events;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TerminalParserTest : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalParserTest, HandsOnWhatItFound) {
    for (const bool cut : {false, true}) {
        EXPECT_EQ(parsed(GetParam().input, cut), GetParam().events) << (cut ? "cut" : "whole");
    }
}

// One byte over the bound, to be dropped whole; without its first byte it fits exactly and is
// handed on.
const std::string longString(TerminalParser::stringCapacity + 1, 's');

// A line feed inside a CSI is handed on at once and the sequence goes on: 1, line feed, 2, K gives
// ^J and then the one parameter 12. Cancel and substitute end the sequence instead, so the K after
// them is text. The escape of a string terminator ends the string, and its backslash comes as an
// esc of its own; for application, privacy and start-of-string strings that esc is the only event.
// An é inside a CSI spoils it, and everything up to the final K is swallowed.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TerminalParserTest,
    ::testing::Values(
        Case{"TextAndControls", "ab\tc\r\n\x07", "print(ab)^Iprint(c)^M^J^G"},
        Case{"CsiWithParameters", "\x1b[1;22mx", "csi(|1;22|m)print(x)"},
        Case{"LeftOutParameters", "\x1b[;5H\x1b[K", "csi(|-1;5|H)csi(||K)"},
        Case{"LeadingZeros", "\x1b[00K\x1b[0002K", "csi(|0|K)csi(|2|K)"},
        Case{"PrivateMarker", "\x1b[?25l\x1b[>c", "csi(?|25|l)csi(>||c)"},
        Case{"IntermediateInCsi", "\x1b[2 q", "csi( |2|q)"},
        Case{"ControlInsideCsiIsActedOn", "\x1b[1\n2K", "^Jcsi(|12|K)"},
        Case{"EscapeThenLineFeedKeepsIt", "a\x1b\nb", "print(a)^Jesc(b)"},
        Case{"EscapeThenReturnKeepsIt", "a\x1b\r[K", "print(a)^Mcsi(||K)"},
        Case{"CancelEndsASequence", "\x1b[1\x18Kb", "^Xprint(Kb)"},
        Case{"SubstituteEndsASequence", "\x1b[1\x1aKb", "^Zprint(Kb)"},
        Case{"EscapeStartsAfresh", "\x1b[1\x1b[2K", "csi(|2|K)"},
        Case{"DeleteIsIgnored", "\x1b[1\x7fK\x7f", "csi(|1|K)"},
        Case{"CharacterSets", "\x1b(B\x1b)0\x1b%G\x1b F", "esc((B)esc()0)esc(%G)esc( F)"},
        Case{"TwoCharacterEscapes",
             "\x1b"
             "7\x1b"
             "8\x1b="
             "x",
             "esc(7)esc(8)esc(=)print(x)"},
        Case{"OscEndedByBell", "\x1b]0;title\x07x", "osc(0;title)print(x)"},
        Case{"OscEndedByStringTerminator", "\x1b]2;t\x1b\\x", "osc(2;t)esc(\\)print(x)"},
        Case{"ControlsInsideAStringAreIgnored", "\x1b]0;a\nb\x07", "osc(0;ab)"},
        Case{"DeviceControlString", "x\x1bP1;2|hidden\x1b\\y",
             "print(x)dcs(1;2|||hidden)esc(\\)print(y)"},
        Case{"ApplicationProgramCommand", "x\x1b_apc\x1b\\y", "print(x)esc(\\)print(y)"},
        Case{"PrivacyMessageAndStartOfString", "\x1b^pm\x1b\\\x1bXsos\x1b\\", "esc(\\)esc(\\)"},
        Case{"C1ControlIsDroppedAndWhatFollowsIsText",
             "x\xc2\x9b"
             "31my",
             "print(x31my)"},
        Case{"LineAndParagraphSeparatorsAreDropped",
             "a\xe2\x80\xa8"
             "b\xe2\x80\xa9"
             "c\xe2\x80\xa7",
             "print(abc\xe2\x80\xa7)"},
        Case{"C1ControlInsideASequence",
             "\x1b[3\xc2\x85"
             "1m",
             "csi(|31|m)"},
        Case{"OtherCharactersAboveAsciiAreText", "\xc2\xa0\xc3\xa9", "print(\xc2\xa0\xc3\xa9)"},
        Case{"TextInsideCsiEndsItUnused", "\x1b[1\xc3\xa9Kx", "print(x)"},
        Case{"ColonIsIgnored", "\x1b[38:2:1mx", "print(x)"},
        Case{"ParameterAfterIntermediateIsIgnored", "\x1b[ 1qx", "print(x)"},
        Case{"TooManyParametersAreIgnored", "\x1b[" + std::string(40, ';') + "1K",
             "csi(|" +
                 [] {
                     // Forty semicolons part 41 parameters, but only the first 32 are kept, all of
                     // them left out, so the 1 in place 41 does not show.
                     std::string left;
                     for (int i = 0; i < 32; ++i) {
                         left += i > 0 ? ";-1" : "-1";
                     }
                     return left;
                 }() +
                 "|K)"},
        Case{"LargeValueStaysAtTheMost", "\x1b[" + std::string(100, '9') + "G", "csi(|65535|G)"},
        Case{"TooManyIntermediatesDropTheSequence", "\x1b[!!!!!px", "print(x)"},
        Case{"StringPastItsBoundIsDropped", "\x1b]" + longString + "\x07x", "print(x)"},
        Case{"StringWithinItsBound", "\x1b]" + longString.substr(1) + "\x07",
             "osc(" + longString.substr(1) + ")"}));

// A parameter of hundreds of megabytes costs no memory: its value stays at the most, and the
// text after it shows.
TEST(TerminalParser, EndlessParameterCostsNothing) {
    TerminalParser parser;
    Recorder recorder;
    // Leaves the CSI open, so each feed in the loop goes on with the same parameter.
    parser.feed("x\x1b[", recorder);
    const std::string ones(1u << 16, '1');
    for (int i = 0; i < 512; ++i) { // 32 MiB
        parser.feed(ones, recorder);
    }
    // The m closes the sequence after 32 MiB of digits, and only "ok" is text again.
    parser.feed("mok\n", recorder);
    EXPECT_EQ(recorder.events, "print(x)csi(|65535|m)print(ok)^J");
}

} // namespace
} // namespace logic
