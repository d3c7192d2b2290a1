#pragma once

// Benchmarks of the main window that watch its text area from inside this process, with real
// child processes run by the start button.

#include "bench/window_bench.h"
#include "bench/window_process.h"

#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A progress line as axel writes it to a pipe, 76 characters: what the text area usually shows.
inline constexpr std::string_view dotLine =
    "[ 12%]  .......... .......... .......... .......... ..........  [ 596.9KB/s]";

// Runs a command and reports when the text area took the first piece of its output
// ("first", with its size as "firstBytes") and when it held all of it, that is when the closing
// line after it went in ("whole"). Typed into from outside on request.
void reportShowing(MainWindowBench& window, Report& report, const std::string& commandLine,
                   bool typedInto);

// The rate at which the bytes of a reportShowing run reached the text area, from its first
// piece to its last; when the run was cut off, the most it can have been.
Measured showingRate(const IsolatedRun& run, std::size_t bytes);

// Runs the command line timed by its own shell (timedCommand, into the stamp file) and reports
// the click ("clicked", monotonic) and the moment the closing line went in ("closing", wall
// clock, the clock of the stamps).
void reportCommandTimes(MainWindowBench& window, Report& report, const std::string& commandLine,
                        const std::string& stampFile);

// A command run in a window process of its own, timed by its own shell; cut off at the bound.
struct WindowCommand {
    Measured seconds;      // the command's own time
    Measured toClosing;    // from its start to the closing line: all its output shown
    Measured endToClosing; // from its end to the closing line
};
WindowCommand commandInWindow(const std::string& scratch, const std::string& commandLine,
                              double boundSeconds);
// Seconds from the command's start to the closing line after all its output: the median of
// nine runs (a run takes 50-100 ms and one in a few twice as long, which moves a median of three
// by half), or the bound of one that was cut off.
Measured secondsToShow(const std::string& scratch, const std::string& commandLine);

// What a silent run costs this process, measured in its middle.
struct SilentCosts {
    double cpuShare = 0;         // CPU seconds per second of wall time
    double wakeupsPerSecond = 0; // the sleeps of all its threads that ended, per second
};
SilentCosts silentCosts(MainWindowBench& window, double seconds);

// Seconds from the moment a child writes a line to the moment the line is in the text area,
// one value per line.
std::vector<double> writeToTextLatencies(MainWindowBench& window);

// Seconds from a child's last write just before it ends to the closing line, one per run.
std::vector<double> endToClosingLineLatencies(MainWindowBench& window, int runs);

struct InsertCost {
    double emptySeconds = 0; // one piece of output into an empty text area, events included
    double fullSeconds = 0;  // the same with 5 MB in the text area
};
// Medians over many pieces.
InsertCost pieceInsertCost(MainWindowBench& window);

// CPU seconds this process spends on one run of the command, from the click to its end and
// the idle work GTK left for afterwards.
double cpuSecondsOfRun(MainWindowBench& window, const std::string& commandLine);

} // namespace bench
