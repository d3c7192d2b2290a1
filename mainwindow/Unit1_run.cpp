// Running the command field's text and showing its output as it comes.

#include "logic/utf8_stream.h"
#include "mainwindow/Unit1.h"
#include "process/child_process.h"
#include "widgets/application.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int chunkSize = 2048;
constexpr auto passPause = 10ms;
// After the child has ended, its output may still be held open by something it left running
// in the background; the window must not wait for that for ever. The rest of an ordinary
// command is already in the pipe, so these bounds never cut it.
constexpr auto quietBound = 300ms;
constexpr auto finalBound = 5s;

constexpr widgets::Rgb black{0, 0, 0};
constexpr widgets::Rgb lime{0, 255, 0};

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1000000));
}

} // namespace

void TFormtidyFetchDesk::runCommand(const std::string& commandLine) {
    StatusBar.setPanelText("Befehl gestartet   ><>");
    MemoAnleitung.setColors(black, lime);
    MemoAnleitung.setText("");

    process::ChildProcess child; // freed on every way out of here, closing our pipe ends
    child.setExecutable("/bin/bash");
    child.addArgument("-c");
    child.addArgument(commandLine);
    child.start();

    logic::Utf8Stream text; // the text area takes only valid UTF-8
    std::array<char, chunkSize> buffer{};
    auto show = [&](int count) {
        if (const std::string valid = text.feed({buffer.data(), static_cast<std::size_t>(count)});
            !valid.empty()) {
            MemoAnleitung.insertAtCaret(valid);
        }
    };

    while (child.running()) {
        if (child.bytesWaiting() != 0) {
            if (const int count = child.read(buffer.data(), chunkSize); count > 0) {
                show(count);
            }
        }
        // Also in passes without output, so the window repaints and reacts while the
        // command is silent.
        widgets::Application::processMessages();
        std::this_thread::sleep_for(passPause);
    }

    const auto deadline = Clock::now() + finalBound;
    while (Clock::now() < deadline &&
           child.waitForOutput(
               std::min(millisecondsUntil(deadline), static_cast<int>(quietBound.count())))) {
        const int count = child.read(buffer.data(), chunkSize);
        if (count <= 0) {
            break;
        }
        show(count);
    }
    if (const std::string rest = text.finish(); !rest.empty()) {
        MemoAnleitung.insertAtCaret(rest);
    }
    MemoAnleitung.appendLine("Danke für Ihre Benutzung   ><>");
}
