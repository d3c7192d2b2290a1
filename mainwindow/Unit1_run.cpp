// Running the command field's text and showing its output as it comes.

#include "logic/axel_progress.h"
#include "logic/command_ending.h"
#include "logic/utf8_stream.h"
#include "mainwindow/Unit1.h"
#include "process/output_pump.h"
#include "widgets/event_rounds.h"
#include "widgets/launcher_entry.h"

namespace {

constexpr widgets::Rgb black{0, 0, 0};
constexpr widgets::Rgb lime{0, 255, 0};

// After a chunk the window answers input and redraws at once; the layout of lines that have
// scrolled past waits for a pass without output. During the pause after a chunk it answers
// input as it comes.
void handleEvents(process::Pass pass) {
    if (pass == process::Pass::Output) {
        widgets::event_rounds::handleUrgent();
    }
}

} // namespace

void TFormtidyFetchDesk::runCommand(const std::string& commandLine) {
    StatusBar.setPanelText("Befehl gestartet   ><>");
    MemoAnleitung.setColors(black, lime);
    MemoAnleitung.setText("");

    // Freed on every way out of here, closing our end of the pipe.
    process::ChildProcess child("/bin/bash", {"-c", commandLine});
    logic::Utf8Stream text; // the text area takes only valid UTF-8
    bool shown = true;      // output went into the text area since the last pause
    // How far a download has come, shown on the desktop's task bar while the run lasts.
    logic::AxelProgress progress;
    widgets::LauncherEntry taskBar;
    const widgets::event_rounds::Ownership loop;
    process::pumpOutput(
        child,
        [&](std::string_view chunk) {
            if (const std::string valid = text.feed(chunk); !valid.empty()) {
                MemoAnleitung.appendOutput(valid);
                shown = true;
                if (const auto percentage = progress.feed(valid)) {
                    taskBar.show(*percentage / 100.0);
                }
            }
        },
        handleEvents,
        [&](process::Pass pass, std::chrono::steady_clock::time_point until) {
            // Output has paused: the end of a long line waits no longer.
            if (pass == process::Pass::Silent && MemoAnleitung.showHeldOutput()) {
                shown = true;
            }
            widgets::event_rounds::handleUntil(until, pass == process::Pass::Silent, !shown);
            shown = false;
        });
    if (const std::string rest = text.finish(); !rest.empty()) {
        MemoAnleitung.appendOutput(rest);
    }
    taskBar.hide();
    const std::string ending = logic::commandEndingLine(child.waitStatus());
    if (!ending.empty()) {
        MemoAnleitung.appendLine(ending);
    }
    MemoAnleitung.appendLine("Danke für Ihre Benutzung   ><>");
    // The desktop is told what the text area tells: the ending line, when the run added one.
    announce(ending.empty() ? "Befehl beendet." : ending);
}
