#pragma once

// Benchmarks of the main window that watch its text area from inside this process, with real
// child processes run by the start button.

#include "bench/window_bench.h"

#include <string>
#include <vector>

namespace bench {

// Bytes per second that reach the text area while a child writes as fast as it can.
double displayBytesPerSecond(MainWindowBench& window);

// CPU seconds this process spends per second of wall time while its child writes nothing.
double silentCpuShare(MainWindowBench& window);

// Seconds from the moment a child writes a line to the moment the line is in the text area,
// one value per line.
std::vector<double> writeToTextLatencies(MainWindowBench& window);

// Seconds from a child's last write just before it ends to the closing line, one per run.
std::vector<double> endToClosingLineLatencies(MainWindowBench& window, int runs);

struct InsertCost {
    double emptySeconds = 0; // one chunk of output into an empty text area, events included
    double fullSeconds = 0;  // the same with 5 MB in the text area
    double peakMegabytesBefore = 0;
    double peakMegabytesAfter = 0; // once the 5 MB are in
};
// Medians over many chunks. Run it first: the peak memory is the process's peak so far.
InsertCost chunkInsertCost(MainWindowBench& window);

// CPU seconds this process spends on one run of the command, from the click to its end.
double cpuSecondsOfRun(MainWindowBench& window, const std::string& commandLine);

} // namespace bench
