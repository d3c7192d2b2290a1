// What a run shows in the text area: what the command wrote to standard output and standard
// error, how it ended unless with 0, then the closing line.

#include "process/output_timing.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD

std::string numbersUpTo(int last) {
    std::string out;
    for (int i = 1; i <= last; ++i) {
        out += std::to_string(i) + "\n";
    }
    return out;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Lines of 63 letters, `bytes` bytes in all.
std::string leadingLines(int bytes) {
    std::string out;
    for (int at = 0; at < bytes; ++at) {
        out.push_back(at % 64 == 63 ? '\n' : 'a');
    }
    return out;
}

// A command that writes its whole output with a single write(2), more than the pipe holds, so
// that the first read takes exactly one read's worth of it, the leading lines and then the
// first bytes of the character after them.
std::string writtenAtOnce(int leadingBytes, const std::string& pythonBytesAfter) {
    return "/usr/bin/python3 -c 'import os; os.write(1, (b\"a\" * 63 + b\"\\n\") * " +
           std::to_string(leadingBytes / 64) + " + b\"a\" * " + std::to_string(leadingBytes % 64) +
           " + b\"" + pythonBytesAfter + "\")'";
}

constexpr int readSize = process::output_timing::readSize;

struct OutputCase {
    const char* name;
    std::string command;
    std::string shown; // the whole text area afterwards
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class RunOutputTest : public MainWindowTest, public ::testing::WithParamInterface<OutputCase> {
  protected:
    void start(const std::string& command) {
        form().EditDownloadpfad.setText(scratch_.path() + "/");
        form().EditBefehl.setText(command);
        click(form().BitBtnStartDownload);
    }
    void expectDarkTextArea() {
        const Painted painted = paintedColors(GTK_WIDGET(form().MemoAnleitung.view()));
        EXPECT_EQ(painted.background, (Color{0, 0, 0}));
        EXPECT_EQ(painted.ink, (Color{0, 255, 0}));
    }

    ScratchFolder scratch_;
};

TEST_P(RunOutputTest, ShowsTheOutputThenHowItEndedThenTheClosingLine) {
    start(GetParam().command);
    EXPECT_EQ(memo(), GetParam().shown);
    EXPECT_EQ(status(), startedStatus);
    expectDarkTextArea();
}

const std::string fourBytes = "\\xF0\\x9F\\x98\\x80"; // U+1F600, escaped for Python
const std::string threeBytes = "\\xE2\\x82\\xAC";     // the euro sign

INSTANTIATE_TEST_SUITE_P(
    , RunOutputTest,
    ::testing::Values(
        OutputCase{"Nothing", "true", closingLine},
        OutputCase{"NoFinalLineBreak", "printf abc", "abc\n" + closingLine},
        OutputCase{"FinalLineBreak", "printf 'abc\\n'", "abc\n" + closingLine},
        OutputCase{"StandardError", "echo shown >&2", "shown\n" + closingLine},
        OutputCase{"BothStreamsInTheOrderWritten", "echo a; echo b >&2; echo c",
                   "a\nb\nc\n" + closingLine},
        // Far more than the pipe holds on standard error before anything on standard output.
        OutputCase{"MuchOnStandardErrorFirst", "yes e | head -c 100000 >&2; echo out",
                   repeated("e\n", 50000) + "out\n" + closingLine},
        OutputCase{"UnknownCommand", "no_such_command_tfd",
                   "/bin/bash: line 1: no_such_command_tfd: command not found\n" +
                       exitStatusLine(127) + closingLine},
        OutputCase{"ExitStatusOne", "echo out; exit 1", "out\n" + exitStatusLine(1) + closingLine},
        OutputCase{"ExitStatusAfterAnUnfinishedLine", "printf abc; exit 255",
                   "abc\n" + exitStatusLine(255) + closingLine},
        OutputCase{"EndedBySignal", "echo before; kill -TERM $$; echo after",
                   "before\n" + signalLine(15, "SIGTERM") + closingLine},
        OutputCase{"EndedBySignalNine", "kill -KILL $$", signalLine(9, "SIGKILL") + closingLine},
        // The toolkit's settings of the program's own stay out of the commands it runs.
        OutputCase{"EnvironmentAsTheProgramGotIt", "printenv GDK_GL || echo none",
                   "none\n" + closingLine},
        OutputCase{"ShellSyntax", "for w in b a; do echo $w; done | sort", "a\nb\n" + closingLine},
        // Far more than one chunk, written at once and read while the command waits.
        OutputCase{"MoreThanThePipeHolds", "seq 1 20000; sleep 0.3",
                   numbersUpTo(20000) + closingLine},
        // Written in a moment and left in the pipe when the command ends.
        OutputCase{"StillWaitingAtTheEnd", "seq 1 10000", numbersUpTo(10000) + closingLine},
        OutputCase{"ThreeByteCharacterCutAfterOneByte",
                   writtenAtOnce(readSize - 1, threeBytes + "b\\n"),
                   leadingLines(readSize - 1) + "€b\n" + closingLine},
        OutputCase{"ThreeByteCharacterCutAfterTwoBytes",
                   writtenAtOnce(readSize - 2, threeBytes + "b\\n"),
                   leadingLines(readSize - 2) + "€b\n" + closingLine},
        OutputCase{"FourByteCharacterCutAfterOneByte",
                   writtenAtOnce(readSize - 1, fourBytes + "\\n"),
                   leadingLines(readSize - 1) + "\U0001F600\n" + closingLine},
        OutputCase{"FourByteCharacterCutAfterTwoBytes",
                   writtenAtOnce(readSize - 2, fourBytes + "\\n"),
                   leadingLines(readSize - 2) + "\U0001F600\n" + closingLine},
        OutputCase{"FourByteCharacterCutAfterThreeBytes",
                   writtenAtOnce(readSize - 3, fourBytes + "\\n"),
                   leadingLines(readSize - 3) + "\U0001F600\n" + closingLine},
        OutputCase{"LatinOneBytes", "printf 'Gr\\xfc\\xdfe\\n'",
                   "Gr" + replacement + replacement + "e\n" + closingLine},
        OutputCase{"ZeroBytes", "printf 'a\\0b\\0\\n'",
                   "a" + replacement + "b" + replacement + "\n" + closingLine},
        OutputCase{"CharacterUnfinishedAtTheEnd", "printf 'x\\xe2\\x82'",
                   "x" + replacement + "\n" + closingLine}),
    nameOfTableCase<OutputCase>);

} // namespace
} // namespace windowtest
