// CPU that showing an axel download costs the main window, beside xterm showing the same
// command: the terminal a user would otherwise watch it in.

#include "bench/figure_sets.h"
#include "bench/served_files.h"
#include "bench/window_measures.h"
#include "bench/xterm_bench.h"

#include <filesystem>

namespace bench {

namespace {

namespace fs = std::filesystem;

// The window's code reports its CPU seconds under the name "cpu", and first() asks for the same
// name, so the two strings must change together.
double oursCpuSeconds(const Setup& setup, const std::string& commandLine) {
    const IsolatedRun run = inWindowProcess(setup.scratch, {.seconds = 120},
                                            [&](MainWindowBench& window, Report& report) {
                                                report("cpu", cpuSecondsOfRun(window, commandLine));
                                            });
    return run.first("cpu");
}

} // namespace

void addDownloadFigures(const Setup& setup, std::vector<Figure>& figures) {
    const ServedFile served = servedFile(setup, "200M.bin", 200u << 20);
    const std::string what = "axel -n 7, 200 MB from loopback";
    progress("CPU while showing " + what + ", here and in xterm");
    const std::string file = (fs::path(setup.scratch) / "download.bin").string();
    // The same command in two forms: separate words for xterm, which need no quotes, and one line
    // for the window, where quotes keep the path and the address whole.
    const std::vector<std::string> axel{"axel", "-n", "7", "-o", file, served.url};
    const std::string commandLine = "axel -n 7 -o '" + file + "' '" + served.url + "'";
    const std::string xtermLog = setup.scratch + "/xterm-errors.txt";
    std::vector<double> ours, xterm;
    std::string xtermFailure;
    for (int run = -1; run < 5; ++run) { // the first run of each only warms the caches
        const double oursRun = oursCpuSeconds(setup, commandLine);
        // Both commands download to the same path, so the window's file has to be gone before
        // xterm's run starts.
        checkAndRemoveDownload(file, served);
        // Round -1 is measured but not kept, so rounds 0 to 4 leave five values; 0.25 s is stored
        // as 250 ms.
        if (run >= 0) {
            ours.push_back(oursRun * 1000);
        }
        // After a font failure xterm is not tried again, but the window still gets all its rounds.
        if (!xtermFailure.empty()) {
            continue;
        }
        try {
            const double xtermRun = xtermCpuSeconds(axel, xtermLog);
            if (run >= 0) {
                xterm.push_back(xtermRun * 1000);
            }
        } catch (const XtermWithoutFonts& withoutFonts) {
            // Other exceptions are not caught here and end the whole set of figures.
            xtermFailure = withoutFonts.what();
        }
        checkAndRemoveDownload(file, served);
    }
    // median throws on an empty list, so it is not asked for xterm's values after a failure.
    const Measured reference = xtermFailure.empty() ? exact(median(xterm)) : failed();
    figures.push_back(figure("CPU showing " + what + ", vs xterm", exact(median(ours)), reference,
                             " ms", 1, atMost(1.0), Figure::Judged::Ratio, xtermFailure));
}

} // namespace bench
