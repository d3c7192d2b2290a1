/*
 * Runs a command inside xterm and measures either the CPU time of xterm's own process or the
 * command's own elapsed time. Both measures keep their Spawned in an inner block, send xterm's
 * errors to a log, and search that log for font warnings only once the block has closed. In the
 * CPU measure, a timeout or an unseen command start throws before the log is read.
 */
#include "bench/xterm_bench.h"

#include "bench/clocks.h"
#include "bench/command_clock.h"
#include "bench/spawned.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

std::string lowerCase(std::string text) {
    // tolower is defined only for unsigned char values and EOF, so a byte above 127 must not
    // arrive as a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// xterm says "Warning: Cannot load font ..." and goes on with whatever it found.
void checkFonts(const std::string& errorLog) {
    std::ifstream file(errorLog);
    std::string line;
    while (std::getline(file, line)) {
        if (lowerCase(line).find("cannot load font") != std::string::npos) {
            throw XtermWithoutFonts("xterm drew without its fonts (install xfonts-base: "
                                    "scripts/install-deps.sh bench); it said: " +
                                    line);
        }
    }
}

} // namespace

double xtermCpuSeconds(const std::vector<std::string>& command, const std::string& errorLog,
                       double timeoutSeconds) {
    std::vector<std::string> argv{"xterm", "-e"};
    argv.insert(argv.end(), command.begin(), command.end());
    double cpuSeconds = 0;
    {
        const Spawned xterm(argv, {.output = std::nullopt, .error = errorLog});
        const double deadline = monotonicSeconds() + timeoutSeconds;
        // xterm's own start-up is left out, as the main window already stands when its command
        // starts; so the count begins when xterm has forked the command.
        std::optional<double> atCommandStart;
        while (!xterm.ended()) {
            // The baseline is taken once, at the first poll that sees a child: 0.30 s here and
            // 1.10 s at the end give 0.80 s.
            if (!atCommandStart && hasChild(xterm.pid())) {
                atCommandStart = cpuSecondsOfProcess(xterm.pid());
            }
            if (monotonicSeconds() > deadline) {
                throw std::runtime_error("xterm did not end in time");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A command that comes and goes between two polls leaves no baseline to subtract.
        if (!atCommandStart) {
            throw std::runtime_error("xterm's command ended before it was seen");
        }
        cpuSeconds = cpuSecondsOfProcess(xterm.pid()) - *atCommandStart;
    }
    checkFonts(errorLog);
    return cpuSeconds;
}

double xtermCommandSeconds(const std::string& commandLine, const std::string& stampFile,
                           const std::string& errorLog, double timeoutSeconds) {
    // Times left by an earlier run would otherwise pass for this run's if the command wrote none.
    std::filesystem::remove(stampFile);
    {
        const Spawned xterm(
            {"xterm", "-e", "/bin/bash", "-c", timedCommand(commandLine, stampFile)},
            {.output = std::nullopt, .error = errorLog});
        xterm.waitForEnd(timeoutSeconds, "xterm");
    }
    checkFonts(errorLog);
    const auto times = readCommandTimes(stampFile);
    if (!times) {
        throw std::runtime_error("the command in xterm left no times: " + commandLine);
    }
    return times->seconds();
}

} // namespace bench
