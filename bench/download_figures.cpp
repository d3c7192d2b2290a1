// CPU that showing an axel download costs the main window, beside xterm showing the same
// command: the terminal a user would otherwise watch it in.

#include "bench/figure_sets.h"
#include "bench/window_measures.h"
#include "bench/xterm_bench.h"

#include <filesystem>
#include <stdexcept>

namespace bench {

namespace {

namespace fs = std::filesystem;

// The download must be whole, or its CPU time says nothing; then it goes for the next one.
void checkAndRemoveDownload(const fs::path& file, const Setup& setup) {
    const bool whole = fs::exists(file) && fs::file_size(file) == fs::file_size(setup.served);
    fs::remove(file);
    fs::remove(file.string() + ".st");
    if (!whole) {
        throw std::runtime_error("axel did not download " + setup.url + " completely");
    }
}

double oursCpuSeconds(const Setup& setup, const std::string& commandLine) {
    const IsolatedRun run = inWindowProcess(setup.scratch, {.seconds = 120},
                                            [&](MainWindowBench& window, Report& report) {
                                                report("cpu", cpuSecondsOfRun(window, commandLine));
                                            });
    return run.first("cpu");
}

} // namespace

void addDownloadFigures(const Setup& setup, std::vector<Figure>& figures) {
    // The served file's size is set in mebibytes.
    const double megabytes = static_cast<double>(fs::file_size(setup.served)) / (1 << 20);
    const std::string what =
        "axel -n 7, " + std::to_string(static_cast<int>(megabytes + 0.5)) + " MB from loopback";
    progress("CPU while showing " + what + ", here and in xterm");
    const fs::path file = fs::path(setup.scratch) / "download.bin";
    const std::vector<std::string> axel{"axel", "-n", "7", "-o", file.string(), setup.url};
    const std::string commandLine = "axel -n 7 -o '" + file.string() + "' '" + setup.url + "'";
    const std::string xtermLog = setup.scratch + "/xterm-errors.txt";
    std::vector<double> ours, xterm;
    std::string xtermFailure;
    for (int run = -1; run < 5; ++run) { // the first run of each only warms the caches
        const double oursRun = oursCpuSeconds(setup, commandLine);
        checkAndRemoveDownload(file, setup);
        if (run >= 0) {
            ours.push_back(oursRun * 1000);
        }
        if (!xtermFailure.empty()) {
            continue;
        }
        try {
            const double xtermRun = xtermCpuSeconds(axel, xtermLog);
            if (run >= 0) {
                xterm.push_back(xtermRun * 1000);
            }
        } catch (const XtermWithoutFonts& withoutFonts) {
            xtermFailure = withoutFonts.what();
        }
        checkAndRemoveDownload(file, setup);
    }
    const Measured reference = xtermFailure.empty() ? exact(median(xterm)) : failed();
    figures.push_back(figure("CPU showing " + what + ", vs xterm", exact(median(ours)), reference,
                             " ms", 1, atMost(1.5), Figure::Judged::Ratio, xtermFailure));
}

} // namespace bench
