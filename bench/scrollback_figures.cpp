// What much output costs once it is shown: the window's CPU after the closing line (GTK lays
// out in its idle time what it has not laid out yet), the time until the window is idle
// against a VTE terminal (sakura) showing the same, the peak memory after it, and the growth
// of memory over one escape sequence of hundreds of megabytes.

#include "bench/clocks.h"
#include "bench/command_clock.h"
#include "bench/figure_sets.h"
#include "bench/spawned.h"
#include "bench/window_measures.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

constexpr std::string_view closingLine = "Danke für Ihre Benutzung";

std::string dotLines(std::size_t bytes) {
    return "yes '" + std::string(dotLine) + "' | head -c " + std::to_string(bytes);
}

// Runs the command timed by its shell, and reports the CPU of this process and the wall clock
// when the closing line goes in ("closingCpu") and once the window is idle ("idleCpu",
// "idleAt"), beside the command's start ("start").
void reportUntilIdle(MainWindowBench& window, Report& report, const std::string& commandLine,
                     const std::string& stampFile) {
    bool closed = false;
    const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
        if (!closed && text.find(closingLine) != std::string_view::npos) {
            closed = true;
            report("closingCpu", cpuSecondsOfSelf());
        }
    });
    std::filesystem::remove(stampFile);
    window.run(timedCommand(commandLine, stampFile));
    MainWindowBench::settle();
    report("idleCpu", cpuSecondsOfSelf());
    report("idleAt", realtimeSeconds());
    if (const auto times = readCommandTimes(stampFile)) {
        report("start", times->start);
    }
}

struct UntilIdle {
    Measured cpuAfterClosing; // seconds
    Measured untilIdle;       // from the command's start, seconds
    Measured peak;            // megabytes
};

UntilIdle untilIdle(const Setup& setup, const std::string& commandLine, double boundSeconds) {
    const std::string stampFile = setup.scratch + "/idle-stamps.txt";
    const IsolatedRun run =
        inWindowProcess(setup.scratch, {.seconds = boundSeconds, .megabytes = 1200},
                        [&](MainWindowBench& window, Report& report) {
                            reportUntilIdle(window, report, commandLine, stampFile);
                        });
    if (run.cut) {
        return {above(run.has("closingCpu") ? 0 : boundSeconds), above(boundSeconds),
                above(run.peakMegabytes)};
    }
    return {exact(run.first("idleCpu") - run.first("closingCpu")),
            exact(run.first("idleAt") - run.first("start")), exact(run.peakMegabytes)};
}

std::string singleQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// From the command's start in sakura to sakura's end, which follows the command's once it has
// shown all of its output.
double sakuraSecondsUntilDone(const Setup& setup, const std::string& commandLine) {
    const std::string stampFile = setup.scratch + "/sakura-stamps.txt";
    std::filesystem::remove(stampFile);
    double endedAt = 0;
    {
        // sakura splits the command of -x as a shell would.
        const Spawned sakura(
            {"sakura", "-x", "/bin/bash -c " + singleQuoted(timedCommand(commandLine, stampFile))},
            {.output = std::nullopt, .error = setup.scratch + "/sakura.log"});
        sakura.waitForEnd(300, "sakura");
        endedAt = realtimeSeconds();
    }
    const auto times = readCommandTimes(stampFile);
    if (!times) {
        throw std::runtime_error("the command in sakura left no times: " + commandLine);
    }
    return endedAt - times->start;
}

Measured peakGrowthOverLongParameter(const Setup& setup) {
    const IsolatedRun idleRun =
        inWindowProcess(setup.scratch, {}, [](MainWindowBench&, Report&) {});
    const IsolatedRun run = inWindowProcess(
        setup.scratch, {.seconds = 300, .megabytes = 1200}, [](MainWindowBench& window, Report&) {
            window.run("printf 'x\\e['; head -c 300M /dev/zero | tr '\\0' 1; printf 'mok\\n'");
        });
    const double growth = run.peakMegabytes - idleRun.peakMegabytes;
    return run.cut ? above(growth) : exact(growth);
}

} // namespace

void addScrollbackFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("memory over a 300 MB sequence parameter");
    figures.push_back(figure("peak memory growth over a 300 MB sequence parameter",
                             peakGrowthOverLongParameter(setup), std::nullopt, " MB", 1,
                             atMost(5)));
    struct Row {
        std::string what, commandLine;
        double boundSeconds;
    };
    const std::vector<Row> rows{
        {"seq 1 1500000", "seq 1 1500000", 120},
        {"30 MB of lines", "seq 1 5000000 | head -c 30000000", 120},
        {"200 MB of 76-character lines", dotLines(200'000'000), 300},
    };
    std::optional<UntilIdle> large;
    for (const Row& row : rows) {
        progress("CPU after the closing line of " + row.what);
        const UntilIdle run = untilIdle(setup, row.commandLine, row.boundSeconds);
        figures.push_back(figure("window CPU from the closing line on, after " + row.what,
                                 run.cpuAfterClosing, std::nullopt, " s", 2, atMost(0.5)));
        large = run;
    }
    progress("200 MB of 76-character lines until idle, here and in sakura");
    Measured sakura = failed();
    std::string failure;
    try {
        sakura = exact(sakuraSecondsUntilDone(setup, dotLines(200'000'000)));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    figures.push_back(figure("200 MB of 76-character lines, start -> window idle, vs sakura (VTE)",
                             large->untilIdle, sakura, " s", 2, atMost(1.0), Figure::Judged::Ratio,
                             failure));
    figures.push_back(figure("peak memory after 200 MB of 76-character lines", large->peak,
                             std::nullopt, " MB", 1, atMost(150)));
    // Lines of the length at which both bounds of the scrollback are reached together: the
    // most it holds.
    progress("peak memory after 200 MB of 167-byte lines");
    const UntilIdle widest =
        untilIdle(setup, "yes \"$(printf '%0166d' 0)\" | head -c 200000000", 300);
    figures.push_back(figure("peak memory after 200 MB of 167-byte lines (a full scrollback)",
                             widest.peak, std::nullopt, " MB", 1, noGoal()));
}

} // namespace bench
