#pragma once

// The kinds of measurement, each adding its rows to the table.

#include "bench/figures.h"

#include <string>
#include <vector>

namespace bench {

struct Setup {
    std::string program;      // the built tidyFetchDesk
    std::string plain;        // the same window built plainly in C, on the same GTK
    std::string plainRuntime; // the same, with the C++ runtime loaded as the program loads it
    std::string bare;         // the bare GTK window
    std::string bareLoop;     // the bare run loop, the floor for a silent run's CPU
    std::string probe;        // the script that reads the text area through the accessibility bus
    std::string scratch;      // an empty folder for downloads
    std::string served;       // the folder that two local servers of byte ranges hand out
    std::string url;          // the address of `served` on the one without a limit, with a '/'
    std::string limitedUrl;   // and on the one that limits its rate to about 2.5 Gbit/s
    double yesSeconds = 600;  // how long the `yes` of the memory rows runs
};

// Tells on standard error what is being measured now.
void progress(const std::string& what);

// Start-up to the drawn window and idle memory, against the same window built plainly, beside
// the bare window and two form tools.
void addStartupFigures(const Setup& setup, std::vector<Figure>& figures);
// Piece inserts, throughput against xterm, wakeups and CPU while silent, latencies, key
// presses during output.
void addOutputFigures(const Setup& setup, std::vector<Figure>& figures);
// Output of odd shape: one long line, runs of blanks, a pile of combining marks.
void addShapeFigures(const Setup& setup, std::vector<Figure>& figures);
// The command's own time in the window against the same command piped to nobody, and the
// time from its end to the closing line.
void addCommandFigures(const Setup& setup, std::vector<Figure>& figures);
// CPU while an axel download is shown, here and in xterm.
void addDownloadFigures(const Setup& setup, std::vector<Figure>& figures);
// Peak memory after much output, and during a `yes` that runs for minutes.
void addMemoryFigures(const Setup& setup, std::vector<Figure>& figures);
// The window's CPU after the closing line of much output, the time until it is idle against a
// VTE terminal, the peak memory after it, and memory over one very long escape sequence.
void addScrollbackFigures(const Setup& setup, std::vector<Figure>& figures);
// Output as a terminal takes it: a line without an end, a sequence parameter of 300 MB.
void addTerminalFigures(const Setup& setup, std::vector<Figure>& figures);
// Whether the scroll bar and the accessibility bus show the text area as it is.
void addTruthFigures(const Setup& setup, std::vector<Figure>& figures);
// How soon a press through the accessibility bus acts during and after much output.
void addPressFigures(const Setup& setup, std::vector<Figure>& figures);

} // namespace bench
