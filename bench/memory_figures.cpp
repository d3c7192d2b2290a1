// Peak memory of the main window after much output, each run in a process of its own so that
// no row inherits the peak of another; beside the peak of a window that showed no output.

#include "bench/figure_sets.h"
#include "bench/window_measures.h"

namespace bench {

namespace {

// Past this the run is cut off: the row has failed its goal by far, and the machine is shared.
constexpr double megabytesBound = 1200;

// The process's peak once the command has run; a bound when the run was cut off.
Measured peakAfter(const Setup& setup, const std::string& commandLine, double seconds) {
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {.seconds = seconds, .megabytes = megabytesBound},
                        [&](MainWindowBench& window, Report&) { window.run(commandLine); });
    return run.cut ? above(run.peakMegabytes) : exact(run.peakMegabytes);
}

} // namespace

void addMemoryFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("peak memory of a window without output");
    const IsolatedRun idleRun =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench&, Report&) {});
    const Measured idle = exact(idleRun.peakMegabytes);
    struct Row {
        std::string measure, commandLine;
        double seconds;
        Goal goal;
    };
    const std::string yes = std::to_string(static_cast<int>(setup.yesSeconds));
    const std::vector<Row> rows{
        {"20 MB of 2-byte lines (yes | head -c 20000000)", "yes | head -c 20000000", 600,
         lessThan(300)},
        {"20 MB of random bytes", "head -c 20000000 /dev/urandom", 600, lessThan(300)},
        {"5 MB of 80-character lines", "yes \"$(printf '%080d' 0)\" | head -c 5000000", 200,
         atMost(33)},
        {"yes running " + yes + " s", "timeout " + yes + " yes", setup.yesSeconds + 120,
         lessThan(300)},
    };
    for (const Row& row : rows) {
        progress("peak memory after " + row.measure);
        figures.push_back(figure("peak memory after " + row.measure + ", vs no output",
                                 peakAfter(setup, row.commandLine, row.seconds), idle, " MB", 1,
                                 row.goal));
    }
}

} // namespace bench
