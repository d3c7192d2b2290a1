// Running the command field's text and showing its output as it comes.

#include "logic/axel_progress.h"
#include "logic/command_ending.h"
#include "mainwindow/Unit1.h"
#include "process/child_process.h"
#include "process/output_reader.h"
#include "process/output_sink.h"
#include "widgets/application.h"
#include "widgets/launcher_entry.h"
#include "widgets/output_feed.h"

#include <string>
#include <vector>

namespace {

constexpr widgets::Rgb black{0, 0, 0};
constexpr widgets::Rgb lime{0, 255, 0};
// What a screen reader calls the text area once it shows a command's output.
constexpr std::string_view outputName = "Ausgabe des Befehls";

// The text area emptied and in the colours of a run. Emptied first: new colours on a text area
// that holds much output would have it laid out anew.
void clearForOutput(widgets::Memo& area) {
    area.setText("");
    area.setColors(black, lime);
    area.setAccessibleName(outputName);
}

// One command run through /bin/bash -c: the child, the reading of its output, the text area's
// feed and the download's progress on the task bar, together for as long as the run lasts. The
// reader hands the output straight to the feed, and to this run for the progress.
class Run final : private process::OutputSink {
  public:
    // Starts the command and empties `area` for its output; a start that fails throws
    // process::StartError and leaves the area emptied too.
    Run(const std::string& commandLine, widgets::Memo& area);

    // Lets the window go on until the output has been read and shown, then takes the progress
    // off the task bar. Returns the line that tells how the command ended; empty for success.
    // A Start in the window meanwhile runs its command to the end in here.
    std::string waitForEnd();

  private:
    void feed(std::string_view bytes) override;
    void finish() override {}

    process::ChildProcess child_;
    widgets::OutputFeed output_;
    // How far a download has come, shown on the desktop's task bar while the run lasts.
    logic::AxelProgress progress_;
    widgets::LauncherEntry taskBar_;
    const process::OutputReader reader_;
};

// The child is started before the text area lets go of what it holds, which takes long after
// much output: nothing is drawn or read in between, so the window shows the same, only the
// command runs sooner.
Run::Run(const std::string& commandLine, widgets::Memo& area) try
    : child_("/bin/bash", std::vector<std::string>{"-c", commandLine}), output_(area),
      reader_(child_, process::output_timing::readPriority,
              {output_, static_cast<process::OutputSink&>(*this)}) {
    clearForOutput(area);
} catch (...) {
    clearForOutput(area);
}

void Run::feed(std::string_view bytes) {
    if (const auto percentage = progress_.feed(bytes)) {
        taskBar_.show(*percentage / 100.0);
    }
}

std::string Run::waitForEnd() {
    widgets::Application::handleEventsUntil([&] { return reader_.done() && output_.shown(); });
    taskBar_.hide();
    return logic::commandEndingLine(child_.waitStatus());
}

} // namespace

void TFormtidyFetchDesk::runCommand(const std::string& commandLine) {
    StatusBar.setPanelText("Befehl gestartet   ><>");
    Run run(commandLine, MemoAnleitung);
    const std::string ending = run.waitForEnd();
    if (!ending.empty()) {
        MemoAnleitung.appendLine(ending);
    }
    MemoAnleitung.appendLine("Danke für Ihre Benutzung   ><>");
    // The desktop is told what the text area tells: the ending line, when the run added one.
    announce(ending.empty() ? "Befehl beendet." : ending,
             ending.empty() ? widgets::Outcome::Succeeded : widgets::Outcome::Failed);
} // the run around this one, if any, shows what it read meanwhile
