// Running the command field's text and showing its output as it comes.

#include "logic/axel_progress.h"
#include "logic/command_ending.h"
#include "mainwindow/Unit1.h"
#include "process/output_reader.h"
#include "widgets/application.h"
#include "widgets/launcher_entry.h"
#include "widgets/output_feed.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr widgets::Rgb black{0, 0, 0};
constexpr widgets::Rgb lime{0, 255, 0};
// What a screen reader calls the text area once it shows a command's output.
constexpr std::string_view outputName = "Ausgabe des Befehls";

} // namespace

// Emptied first: new colours on a text area that holds much output would have it laid out anew.
void TFormtidyFetchDesk::clearForOutput() {
    MemoAnleitung.setText("");
    MemoAnleitung.setColors(black, lime);
    MemoAnleitung.setAccessibleName(outputName);
}

void TFormtidyFetchDesk::runCommand(const std::string& commandLine) {
    StatusBar.setPanelText("Befehl gestartet   ><>");
    // Started before the text area lets go of what it holds, which takes long after much
    // output: nothing is drawn or read in between, so the window shows the same, only the
    // command runs sooner. A start that fails leaves the area emptied and dark as well.
    // Freed on every way out of here, closing our end of the pipe.
    std::optional<process::ChildProcess> started;
    try {
        started.emplace("/bin/bash", std::vector<std::string>{"-c", commandLine});
    } catch (...) {
        clearForOutput();
        throw;
    }
    clearForOutput();
    process::ChildProcess& child = *started;
    {
        widgets::OutputFeed output(MemoAnleitung);
        // How far a download has come, shown on the desktop's task bar while the run lasts.
        logic::AxelProgress progress;
        widgets::LauncherEntry taskBar;
        const process::OutputReader reader(
            child, widgets::OutputFeed::readPriority(),
            [&](std::string_view bytes) {
                output.feed(bytes);
                if (const auto percentage = progress.feed(bytes)) {
                    taskBar.show(*percentage / 100.0);
                }
            },
            [&] { output.finish(); });
        // The window goes on meanwhile; a Start in it runs its command to the end in here.
        widgets::Application::handleEventsUntil([&] { return reader.done() && output.shown(); });
        taskBar.hide();
        const std::string ending = logic::commandEndingLine(child.waitStatus());
        if (!ending.empty()) {
            MemoAnleitung.appendLine(ending);
        }
        MemoAnleitung.appendLine("Danke für Ihre Benutzung   ><>");
        // The desktop is told what the text area tells: the ending line, when the run added one.
        announce(ending.empty() ? "Befehl beendet." : ending,
                 ending.empty() ? widgets::Outcome::Succeeded : widgets::Outcome::Failed);
    } // the run around this one, if any, shows what it read meanwhile
}
