// Output as a terminal takes it: one line without an end against the same bytes in lines, and
// a control sequence with a parameter of hundreds of megabytes against a short one.

#include "bench/figure_sets.h"
#include "bench/window_measures.h"

namespace bench {

namespace {

// The window process's peak once the command has run; a bound when the run was cut off.
Measured peakAfter(const Setup& setup, const std::string& commandLine, double seconds) {
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {.seconds = seconds, .megabytes = 1200},
                        [&](MainWindowBench& window, Report&) { window.run(commandLine); });
    return run.cut ? above(run.peakMegabytes) : exact(run.peakMegabytes);
}

} // namespace

void addTerminalFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("1 MB as one line without an end, and in 80-character lines");
    const std::string megabyte = "head -c 1000000";
    const Measured oneLine = secondsToShow(setup.scratch, megabyte + " /dev/zero | tr '\\0' x");
    const Measured lines =
        secondsToShow(setup.scratch, "yes \"$(printf '%080d' 0)\" | " + megabyte);
    figures.push_back(figure("1 MB as one line without an end, time to show, vs 1 MB in "
                             "80-character lines",
                             oneLine, lines, " s", 2, atMost(1.3), Figure::Judged::Ratio));

    progress("peak memory over a 300 MB sequence parameter, and over a short one");
    const Measured endless = peakAfter(
        setup, "printf 'x\\e['; head -c 300000000 /dev/zero | tr '\\0' 1; printf 'mok\\n'", 300);
    const Measured short_ = peakAfter(setup, "printf 'x\\e[1mok\\n'", 60);
    figures.push_back(figure("peak memory after a 300 MB sequence parameter, vs a short one",
                             endless, short_, " MB", 1, atMost(5), Figure::Judged::Excess));
}

} // namespace bench
