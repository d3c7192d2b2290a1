#pragma once

// A benchmark of the main window in a process of its own. It is forked from the bench, which
// never initialises the toolkit itself, so that each peak memory is that run's own; it is cut
// off from outside when it runs past its time or memory bound, so a run that would take hours
// or fill the machine yields a bound instead; and key presses reach it from outside, through
// the X server, while its run goes on.

#include "bench/figures.h"
#include "bench/window_bench.h"

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Hands named values from the window process to the bench, each the moment it is known.
class Report {
  public:
    explicit Report(int fd) : fd_(fd) {}
    void operator()(const std::string& name, double value);

  private:
    int fd_;
};

// A run of the command line that the bench types into: the address field has the focus, a
// key press goes in from outside whenever the last one has shown, and each one's showing is
// reported. Times are monotonic seconds, common to both processes.
void runTypedInto(MainWindowBench& window, Report& report, const std::string& commandLine);

struct Bounds {
    double seconds = 60;
    double megabytes = std::numeric_limits<double>::infinity();
};

struct IsolatedRun {
    std::map<std::string, std::vector<double>> reports;
    bool cut = false;                 // the time or memory bound ended it
    double cutAt = 0;                 // when, in monotonic seconds
    double cutAtRealtime = 0;         // and by the wall clock
    double peakMegabytes = 0;         // the largest resident set of the window process
    std::vector<double> keyLatencies; // seconds from a key press sent to its showing
    // How long a key press had waited without showing when the process ended.
    std::optional<double> keyWaiting;

    // The first value reported under the name; throws when there is none.
    double first(const std::string& name) const;
    bool has(const std::string& name) const { return reports.contains(name); }
};

using WindowMeasure = std::function<void(MainWindowBench&, Report&)>;

// Runs the measure against the main window in a new process and collects what it reports.
// Throws when the measure fails, with its reason.
IsolatedRun inWindowProcess(const std::string& downloadFolder, const Bounds& bounds,
                            const WindowMeasure& measure);

// The slowest key press of the run, and the median one; a key press still waiting at the end
// makes either a lower bound. Failed when the run was over before a key press was typed.
Measured worstKeyLatency(const IsolatedRun& run);
Measured medianKeyLatency(const IsolatedRun& run);
// Why those failed, or empty.
std::string keyFailure(const IsolatedRun& run);

} // namespace bench
