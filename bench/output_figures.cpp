// How the main window keeps up with output: the cost of a piece of output in a full text area,
// the rate against xterm showing the same, the wakeups and CPU of a silent run against a bare
// polling loop, latencies, and key presses while output pours in.

#include "bench/figure_sets.h"
#include "bench/spawned.h"
#include "bench/window_measures.h"
#include "bench/xterm_bench.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace {

std::string scratchFile(const Setup& setup, const std::string& name) {
    return setup.scratch + "/" + name;
}

// Both costs come from one window process, so the ratio compares like with like. The callback
// hands its seconds out by name through report, and run.first reads them here under the same
// names. The goal is on the ratio: with 0.4 ms in the empty text area, the full one may take up to
// 0.6 ms.
void addInsertCost(const Setup& setup, std::vector<Figure>& figures) {
    progress("piece insert into an empty and a 5 MB text area");
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench& window, Report& report) {
            const InsertCost cost = pieceInsertCost(window);
            report("empty", cost.emptySeconds);
            report("full", cost.fullSeconds);
        });
    figures.push_back(figure("piece insert (16 KiB of lines) + events, 5 MB in text area vs empty",
                             exact(run.first("full") * 1000), exact(run.first("empty") * 1000),
                             " ms", 3, atMost(1.5), Figure::Judged::Ratio));
}

// The rate at which output reaches the text area, from the command's start to the closing line
// after all of it, beside the rate at which xterm takes it; in MB/s, the median of three runs
// of each by turns. A run of ours cut off by its bound is not repeated.
void addThroughputAgainstXterm(const Setup& setup, const std::string& what,
                               const std::string& commandLine, std::size_t bytes,
                               std::vector<Figure>& figures) {
    progress("throughput of " + what + ", here and in xterm");
    // Decimal megabytes: 20,000,000 bytes count as 20.0, which taken in 4 s gives 5 MB/s.
    const double megabytes = static_cast<double>(bytes) / 1e6;
    std::vector<double> ours, xterm;
    // Holds the rate of a run that gave only a bound. Once set, it ends our rounds and takes the
    // place of the median in the row, even if earlier rounds gave exact rates.
    std::optional<Measured> cut;
    std::string xtermFailure;
    for (int round = 0; round < 3; ++round) {
        if (!cut) {
            const WindowCommand run = commandInWindow(setup.scratch, commandLine, 40);
            const Measured rate = quotient(exact(megabytes), run.toClosing);
            if (rate.cut == Measured::Cut::No) {
                ours.push_back(rate.value);
            } else {
                cut = rate;
            }
        }
        // Missing fonts would stop every further round too, so xterm is not started again, while
        // our own rounds go on and the row still gets our rate. Another exception is not caught
        // here and ends the whole output set.
        if (xtermFailure.empty()) {
            try {
                xterm.push_back(megabytes / xtermCommandSeconds(
                                                commandLine, scratchFile(setup, "xterm-stamps.txt"),
                                                scratchFile(setup, "xterm-errors.txt")));
            } catch (const XtermWithoutFonts& withoutFonts) {
                xtermFailure = withoutFonts.what();
            }
        }
    }
    // Both medians are taken only where their three rounds went through: a failed xterm gives a
    // failed reference with its reason beside it, and a cut run of ours gives its bound.
    const Measured reference = xtermFailure.empty() ? exact(median(xterm)) : failed();
    figures.push_back(figure("throughput, " + what + ", vs xterm", cut ? *cut : exact(median(ours)),
                             reference, " MB/s", 2, atLeast(0.5), Figure::Judged::Ratio,
                             xtermFailure));
}

void addThroughput(const Setup& setup, std::vector<Figure>& figures) {
    // No multiple of the 77 bytes of a line with its line end: 259,740 lines make 19,999,980
    // bytes, so head ends the output 20 characters into one more line.
    constexpr std::size_t lineBytes = 20'000'000;
    addThroughputAgainstXterm(setup, "20 MB of 76-character lines",
                              "yes '" + std::string(dotLine) + "' | head -c " +
                                  std::to_string(lineBytes),
                              lineBytes, figures);
    constexpr std::size_t seqBytes = 14'888'897; // what `seq 1 2000000` prints
    addThroughputAgainstXterm(setup, "seq 1 2000000", "seq 1 2000000", seqBytes, figures);
}

// What the bare loop prints, in this order. The share is a fraction of one core, so 0.002 appears
// in the table as 0.2 %.
struct BareLoop {
    double cpuShare = 0;
    double wakeupsPerSecond = 0;
};

// Started here, it polls while the window's run goes on, so that both see the same load.
class BareLoopRun {
  public:
    BareLoopRun(const Setup& setup, double seconds)
        : result_(scratchFile(setup, "bare-loop.txt")),
          loop_({setup.bareLoop, std::to_string(seconds)}, {.output = result_, .error = {}}) {}

    // Blocks until the loop's process has ended, since its file may be incomplete before that. The
    // wait has no time limit of its own.
    BareLoop result() const {
        while (!loop_.ended()) {
            usleep(20'000);
        }
        std::ifstream file(result_);
        BareLoop figures;
        // A missing or empty file, a single number and a negative share all end here, so the zeros
        // that BareLoop starts with never pass for a measurement.
        if (!(file >> figures.cpuShare >> figures.wakeupsPerSecond) || figures.cpuShare < 0) {
            throw std::runtime_error("the bare loop printed no figures");
        }
        return figures;
    }

  private:
    // Must stay declared before loop_: members are initialised in this order, and loop_ takes this
    // path as its output file.
    std::string result_;
    Spawned loop_;
};

void addSilentCosts(const Setup& setup, std::vector<Figure>& figures) {
    progress("wakeups and CPU while the child is silent, here and in the bare polling loop");
    constexpr double seconds = 30;
    std::vector<double> oursCpu, oursWakeups, bareCpu, bareWakeups;
    for (int round = 0; round < 3; ++round) {
        // Started before the window's process and asked for its result only after it, so the two
        // overlap. It has to be a new object each round, because the constructor starts the
        // process.
        const BareLoopRun bare(setup, seconds);
        // The bound leaves 60 s beyond the 30 measured ones for all else the process does.
        const IsolatedRun run = inWindowProcess(
            setup.scratch, {.seconds = seconds + 60}, [&](MainWindowBench& window, Report& report) {
                const SilentCosts costs = silentCosts(window, seconds);
                report("share", costs.cpuShare);
                report("wakeups", costs.wakeupsPerSecond);
            });
        oursCpu.push_back(run.first("share") * 100);
        oursWakeups.push_back(run.first("wakeups"));
        const BareLoop loop = bare.result();
        bareCpu.push_back(loop.cpuShare * 100);
        bareWakeups.push_back(loop.wakeupsPerSecond);
    }
    // Each of the four medians is taken by itself, so the wakeups and the CPU in the table may
    // stem from different rounds.
    figures.push_back(figure("wakeups a second while the child is silent (sleep 30), vs the bare "
                             "polling loop",
                             exact(median(oursWakeups)), exact(median(bareWakeups)), "", 2,
                             atMost(1)));
    figures.push_back(figure("CPU while the child is silent (sleep 30), of one core, vs the bare "
                             "polling loop",
                             exact(median(oursCpu)), exact(median(bareCpu)), " %", 3,
                             atMost(0.05)));
}

// Throws on an empty list, where max_element would return the end, which must not be dereferenced.
double slowest(const std::vector<double>& values) {
    if (values.empty()) {
        throw std::runtime_error("no values to take the largest of");
    }
    return *std::max_element(values.begin(), values.end());
}

void addLatencies(const Setup& setup, std::vector<Figure>& figures) {
    progress("latencies");
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench& window, Report& report) {
            // Median and slowest come from the same writes. The 40 in the row's name below is
            // fixed text, not the size of this list, so the two must be kept in step.
            const std::vector<double> writes = writeToTextLatencies(window);
            report("write", median(writes));
            report("writeSlowest", slowest(writes));
            report("end", median(endToClosingLineLatencies(window, 15)));
        });
    figures.push_back(figure("latency, child's write -> text area (median)",
                             exact(run.first("write") * 1000), std::nullopt, " ms", 1, atMost(10)));
    figures.push_back(figure("latency, child's write -> text area (slowest), of 40 writes",
                             exact(run.first("writeSlowest") * 1000), std::nullopt, " ms", 1,
                             atMost(16.7)));
    figures.push_back(figure("latency, child's end -> closing line, queue empty (median)",
                             exact(run.first("end") * 1000), std::nullopt, " ms", 1, atMost(15)));
}

void addKeysDuringOutput(const Setup& setup, std::vector<Figure>& figures) {
    progress("key presses in a field during yes");
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench& window, Report& report) {
            // yes never ends by itself; timeout stops it after 6 s. The key latencies go out
            // through report, and the helpers below read them back from the run.
            runTypedInto(window, report, "timeout 6 yes");
        });
    // Scales only the number in its own copy and leaves the cut mark alone, so a bound in seconds
    // stays a bound in milliseconds.
    auto milliseconds = [](Measured seconds) {
        seconds.value *= 1000;
        return seconds;
    };
    figures.push_back(figure("key press in a field during yes, median",
                             milliseconds(medianKeyLatency(run)), std::nullopt, " ms", 1,
                             atMost(10), Figure::Judged::Value, keyFailure(run)));
    figures.push_back(figure("key press in a field during yes, slowest",
                             milliseconds(worstKeyLatency(run)), std::nullopt, " ms", 1, atMost(50),
                             Figure::Judged::Value, keyFailure(run)));
}

} // namespace

// The order here is the order of the rows in the table. If one step throws, the rows already added
// stay, the later steps are skipped, and main adds a failed row for the rest of the set.
void addOutputFigures(const Setup& setup, std::vector<Figure>& figures) {
    addInsertCost(setup, figures);
    addThroughput(setup, figures);
    addSilentCosts(setup, figures);
    addLatencies(setup, figures);
    addKeysDuringOutput(setup, figures);
}

} // namespace bench
