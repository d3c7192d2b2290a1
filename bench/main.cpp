// The benchmarks of tidyFetchDesk: runs each against the real program and real child
// processes and prints the medians as one table, each beside its goal.
//
// tfd_bench --program PATH --bare PATH --scratch DIR --url URL --served FILE
//   --program  the built tidyFetchDesk, for the start-up time
//   --bare     the bare GTK 2 label window, the yardstick for start-up
//   --scratch  an empty folder for downloads
//   --url      the address of FILE on a local HTTP server that serves byte ranges
//   --served   the file behind the address, to check that each download is complete

#include "bench/figures.h"
#include "bench/startup_bench.h"
#include "bench/window_measures.h"
#include "bench/xterm_bench.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

namespace {

using bench::Figure;
namespace fs = std::filesystem;

struct Options {
    std::string program, bare, scratch, url, served;
};

Options parseOptions(int argc, char** argv) {
    std::map<std::string, std::string> values;
    for (int i = 1; i + 1 < argc; i += 2) {
        values[argv[i]] = argv[i + 1];
    }
    auto take = [&](const std::string& name) {
        const auto found = values.find(name);
        if (found == values.end()) {
            throw std::runtime_error("missing option " + name);
        }
        return found->second;
    };
    return {take("--program"), take("--bare"), take("--scratch"), take("--url"), take("--served")};
}

void progress(const std::string& what) {
    std::cerr << "bench: " << what << "...\n";
}

void addInsertCost(bench::MainWindowBench& window, std::vector<Figure>& figures) {
    progress("chunk insert into an empty and a 5 MB text area");
    const bench::InsertCost cost = bench::chunkInsertCost(window);
    figures.push_back({"chunk insert (2048 bytes) + events, empty text area",
                       cost.emptySeconds * 1000, " ms", 3, bench::noGoal()});
    figures.push_back({"chunk insert (2048 bytes) + events, 5 MB in text area",
                       cost.fullSeconds * 1000, " ms", 3, bench::noGoal()});
    figures.push_back({"chunk insert, ratio 5 MB / empty", cost.fullSeconds / cost.emptySeconds, "",
                       2, bench::atMost(1.5)});
    figures.push_back({"peak memory, window shown, before output", cost.peakMegabytesBefore, " MB",
                       1, bench::noGoal()});
    figures.push_back(
        {"peak memory after 5 MB of output", cost.peakMegabytesAfter, " MB", 1, bench::noGoal()});
}

void addOutputFigures(bench::MainWindowBench& window, std::vector<Figure>& figures) {
    constexpr double cap = 2048 / 0.010; // one chunk per 10 ms pass
    progress("display throughput");
    const double rate = bench::displayBytesPerSecond(window);
    figures.push_back({"display throughput, fast child", rate / 1000, " kB/s", 1, bench::noGoal()});
    figures.push_back(
        {"display throughput, ratio to 204.8 kB/s", rate / cap, "", 2, bench::atLeast(0.95)});
    progress("CPU while the child is silent");
    figures.push_back({"CPU while the child is silent, of one core",
                       bench::silentCpuShare(window) * 100, " %", 2, bench::atMost(1)});
    progress("latencies");
    figures.push_back({"latency, child's write -> text area",
                       bench::median(bench::writeToTextLatencies(window)) * 1000, " ms", 1,
                       bench::atMost(15)});
    figures.push_back({"latency, child's end -> closing line",
                       bench::median(bench::endToClosingLineLatencies(window, 15)) * 1000, " ms", 1,
                       bench::atMost(15)});
}

void addStartup(const Options& options, std::vector<Figure>& figures) {
    progress("start-up");
    // One start of each first, so that neither pays alone for cold caches.
    bench::secondsToMappedWindow({options.program});
    bench::secondsToMappedWindow({options.bare});
    std::vector<double> ours, bare;
    for (int run = 0; run < 7; ++run) {
        ours.push_back(bench::secondsToMappedWindow({options.program}));
        bare.push_back(bench::secondsToMappedWindow({options.bare}));
    }
    const double oursMedian = bench::median(ours), bareMedian = bench::median(bare);
    figures.push_back(
        {"start-up to window mapped, tidyFetchDesk", oursMedian * 1000, " ms", 1, bench::noGoal()});
    figures.push_back({"start-up to window mapped, bare GTK label window", bareMedian * 1000, " ms",
                       1, bench::noGoal()});
    figures.push_back(
        {"start-up, ratio to the bare window", oursMedian / bareMedian, "", 2, bench::atMost(1.3)});
}

// The download must be whole, or its CPU time says nothing; then it goes for the next one.
void checkAndRemoveDownload(const fs::path& file, const Options& options) {
    const bool whole = fs::exists(file) && fs::file_size(file) == fs::file_size(options.served);
    fs::remove(file);
    fs::remove(file.string() + ".st");
    if (!whole) {
        throw std::runtime_error("axel did not download " + options.url + " completely");
    }
}

void addWatchDownload(bench::MainWindowBench& window, const Options& options,
                      std::vector<Figure>& figures) {
    progress("CPU while showing an axel download, here and in xterm");
    const fs::path file = fs::path(options.scratch) / "download.bin";
    const std::vector<std::string> axel{"axel", "-n", "4", "-o", file.string(), options.url};
    const std::string commandLine = "axel -n 4 -o '" + file.string() + "' '" + options.url + "'";
    std::vector<double> ours, xterm;
    for (int run = -1; run < 5; ++run) { // the first run of each only warms the caches
        const double oursRun = bench::cpuSecondsOfRun(window, commandLine);
        checkAndRemoveDownload(file, options);
        const double xtermRun = bench::xtermCpuSeconds(axel);
        checkAndRemoveDownload(file, options);
        if (run >= 0) {
            ours.push_back(oursRun);
            xterm.push_back(xtermRun);
        }
    }
    const double oursMedian = bench::median(ours), xtermMedian = bench::median(xterm);
    figures.push_back({"CPU showing axel, 50 MB from loopback, tidyFetchDesk", oursMedian * 1000,
                       " ms", 1, bench::noGoal()});
    figures.push_back({"CPU showing axel, 50 MB from loopback, xterm", xtermMedian * 1000, " ms", 1,
                       bench::noGoal()});
    figures.push_back(
        {"CPU showing axel, ratio to xterm", oursMedian / xtermMedian, "", 2, bench::atMost(1.0)});
}

} // namespace

int main(int argc, char** argv) try {
    const Options options = parseOptions(argc, argv);
    bench::MainWindowBench window(argc, argv, options.scratch);
    std::vector<Figure> figures;
    addInsertCost(window, figures); // first: its peak memory is the process's peak so far
    addOutputFigures(window, figures);
    addWatchDownload(window, options, figures);
    addStartup(options, figures);
    bench::printTable(figures, std::cout);
    return 0;
} catch (const std::exception& failure) {
    std::cerr << "bench: " << failure.what() << '\n';
    return 1;
}
