// How the main window keeps up with output: the cost of a chunk, the rate against the loop's
// cap, the CPU of silent passes against a bare loop of the same passes, latencies, and key
// presses while output pours in.

#include "bench/figure_sets.h"
#include "bench/spawned.h"
#include "bench/window_measures.h"

#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

// One chunk per 10 ms pass.
constexpr double capKilobytesPerSecond = 2048 / 0.010 / 1000;

std::string scratchFile(const Setup& setup, const std::string& name) {
    return setup.scratch + "/" + name;
}

void addInsertCost(const Setup& setup, std::vector<Figure>& figures) {
    progress("chunk insert into an empty and a 5 MB text area");
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench& window, Report& report) {
            const InsertCost cost = chunkInsertCost(window);
            report("empty", cost.emptySeconds);
            report("full", cost.fullSeconds);
        });
    figures.push_back(figure("chunk insert (2048 bytes) + events, 5 MB in text area vs empty",
                             exact(run.first("full") * 1000), exact(run.first("empty") * 1000),
                             " ms", 3, atMost(1.5), Figure::Judged::Ratio));
}

// The rate at which the output of the command reaches the text area, in kB/s.
Measured showingKilobytesPerSecond(const Setup& setup, const std::string& commandLine,
                                   std::size_t bytes) {
    const IsolatedRun run = inWindowProcess(
        setup.scratch, {.seconds = 120}, [&](MainWindowBench& window, Report& report) {
            reportShowing(window, report, commandLine, bytes, false);
        });
    Measured rate = showingRate(run, bytes);
    rate.value /= 1000;
    return rate;
}

void addThroughput(const Setup& setup, std::vector<Figure>& figures) {
    progress("throughput of 76-character lines and of seq");
    const Measured cap = exact(capKilobytesPerSecond);
    constexpr std::size_t lineBytes = 2'000'000;
    const std::string lines =
        "yes '" + std::string(dotLine) + "' | head -c " + std::to_string(lineBytes);
    figures.push_back(figure("throughput, 2 MB of 76-character lines, vs the cap of the loop",
                             showingKilobytesPerSecond(setup, lines, lineBytes), cap, " kB/s", 1,
                             atLeast(0.9), Figure::Judged::Ratio));
    constexpr std::size_t seqBytes = 2'688'895; // what `seq 1 400000` prints
    figures.push_back(figure("throughput, seq 1 400000, vs the cap of the loop",
                             showingKilobytesPerSecond(setup, "seq 1 400000", seqBytes), cap,
                             " kB/s", 1, atLeast(0.8), Figure::Judged::Ratio));
}

double bareLoopCpuShare(const Setup& setup, double seconds) {
    const std::string result = scratchFile(setup, "bare-loop.txt");
    {
        const Spawned loop({setup.bareLoop, std::to_string(seconds)},
                           {.output = result, .error = std::nullopt});
        while (!loop.ended()) {
            usleep(20'000);
        }
    }
    std::ifstream file(result);
    double share = -1;
    if (!(file >> share) || share < 0) {
        throw std::runtime_error("the bare loop printed no CPU share");
    }
    return share;
}

void addSilentCpu(const Setup& setup, std::vector<Figure>& figures) {
    progress("CPU while the child is silent, here and in the bare loop");
    constexpr double seconds = 4;
    std::vector<double> ours, bare;
    // By turns, so that a neighbour's load falls on both alike. A round's figure is a few
    // milliseconds of CPU, and single rounds of the same code range from 1.0 to 2.9 times the
    // bare loop; the median of three ranged from 1.0 to 2.1, that of seven from 1.2 to 1.5.
    for (int round = 0; round < 7; ++round) {
        const IsolatedRun run =
            inWindowProcess(setup.scratch, {}, [&](MainWindowBench& window, Report& report) {
                report("share", silentCpuShare(window, seconds));
            });
        ours.push_back(run.first("share") * 100);
        bare.push_back(bareLoopCpuShare(setup, seconds) * 100);
    }
    figures.push_back(figure("CPU while the child is silent, of one core, vs the bare loop",
                             exact(median(ours)), exact(median(bare)), " %", 2, atMost(1.2),
                             Figure::Judged::Ratio));
}

void addLatencies(const Setup& setup, std::vector<Figure>& figures) {
    progress("latencies");
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench& window, Report& report) {
            report("write", median(writeToTextLatencies(window)));
            report("end", median(endToClosingLineLatencies(window, 15)));
        });
    figures.push_back(figure("latency, child's write -> text area (median)",
                             exact(run.first("write") * 1000), std::nullopt, " ms", 1, atMost(15)));
    figures.push_back(figure("latency, child's end -> closing line (median)",
                             exact(run.first("end") * 1000), std::nullopt, " ms", 1, atMost(15)));
}

void addKeysDuringOutput(const Setup& setup, std::vector<Figure>& figures) {
    progress("key presses in a field during heavy output");
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench& window, Report& report) {
            runTypedInto(window, report, fastOutputCommand(6));
        });
    auto milliseconds = [](Measured seconds) {
        seconds.value *= 1000;
        return seconds;
    };
    figures.push_back(figure("key press in a field during heavy output, median",
                             milliseconds(medianKeyLatency(run)), std::nullopt, " ms", 1,
                             atMost(10)));
    figures.push_back(figure("key press in a field during heavy output, slowest",
                             milliseconds(worstKeyLatency(run)), std::nullopt, " ms", 1, noGoal()));
}

} // namespace

void addOutputFigures(const Setup& setup, std::vector<Figure>& figures) {
    addInsertCost(setup, figures);
    addThroughput(setup, figures);
    addSilentCpu(setup, figures);
    addLatencies(setup, figures);
    addKeysDuringOutput(setup, figures);
}

} // namespace bench
