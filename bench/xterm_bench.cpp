#include "bench/xterm_bench.h"

#include "bench/clocks.h"
#include "bench/spawned.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace bench {

double xtermCpuSeconds(const std::vector<std::string>& command, double timeoutSeconds) {
    std::vector<std::string> argv{"xterm", "-e"};
    argv.insert(argv.end(), command.begin(), command.end());
    const Spawned xterm(argv);
    const double deadline = monotonicSeconds() + timeoutSeconds;
    // xterm's own start-up is left out, as the main window already stands when its command
    // starts; so the count begins when xterm has forked the command.
    std::optional<double> atCommandStart;
    while (!xterm.ended()) {
        if (!atCommandStart && hasChild(xterm.pid())) {
            atCommandStart = cpuSecondsOfProcess(xterm.pid());
        }
        if (monotonicSeconds() > deadline) {
            throw std::runtime_error("xterm did not end in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!atCommandStart) {
        throw std::runtime_error("xterm's command ended before it was seen");
    }
    return cpuSecondsOfProcess(xterm.pid()) - *atCommandStart;
}

} // namespace bench
