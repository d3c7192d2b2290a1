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

// A command line whose child writes axel's progress lines for the seconds, as fast as it can.
std::string fastOutputCommand(double seconds);

// Bytes per second that reach the text area while a child writes as fast as it can.
double displayBytesPerSecond(MainWindowBench& window);

// Runs a command that prints the bytes and reports when the text area took the first chunk
// ("first", with its size as "firstBytes") and when it held them all ("whole"). Typed into
// from outside on request.
void reportShowing(MainWindowBench& window, Report& report, const std::string& commandLine,
                   std::size_t bytes, bool typedInto);

// The rate at which the bytes of a reportShowing run reached the text area, from its first
// chunk to its last; when the run was cut off, the most it can have been.
Measured showingRate(const IsolatedRun& run, std::size_t bytes);

// CPU seconds this process spends per second of wall time while its child writes nothing,
// measured in the middle of a silent run of the seconds.
double silentCpuShare(MainWindowBench& window, double seconds);

// Seconds from the moment a child writes a line to the moment the line is in the text area,
// one value per line.
std::vector<double> writeToTextLatencies(MainWindowBench& window);

// Seconds from a child's last write just before it ends to the closing line, one per run.
std::vector<double> endToClosingLineLatencies(MainWindowBench& window, int runs);

struct InsertCost {
    double emptySeconds = 0; // one chunk of output into an empty text area, events included
    double fullSeconds = 0;  // the same with 5 MB in the text area
};
// Medians over many chunks.
InsertCost chunkInsertCost(MainWindowBench& window);

// CPU seconds this process spends on one run of the command, from the click to its end and
// the idle work GTK left for afterwards.
double cpuSecondsOfRun(MainWindowBench& window, const std::string& commandLine);

} // namespace bench
