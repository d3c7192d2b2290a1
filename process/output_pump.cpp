#include "process/output_pump.h"

#include <algorithm>
#include <array>
#include <thread>

namespace process {
namespace {

using Clock = std::chrono::steady_clock;

void finalReading(ChildProcess& child, const OutputSink& sink, const BetweenPasses& between) {
    std::array<char, pump::chunkSize> buffer{};
    std::size_t left = child.pipeCapacity() + pump::chunkSize;
    auto quietUntil = Clock::now() + pump::quiet;
    while (left > 0) {
        if (!child.waitForOutput(std::min(quietUntil, Clock::now() + pump::responsive))) {
            if (Clock::now() >= quietUntil) {
                return;
            }
            between(Pass::Silent);
            continue;
        }
        const int count =
            child.read(buffer.data(), static_cast<int>(std::min<std::size_t>(left, buffer.size())));
        if (count <= 0) {
            return;
        }
        left -= static_cast<std::size_t>(count);
        sink({buffer.data(), static_cast<std::size_t>(count)});
        between(Pass::Output);
        quietUntil = Clock::now() + pump::quiet;
    }
}

} // namespace

void pumpOutput(ChildProcess& child, const OutputSink& sink, const BetweenPasses& between) {
    std::array<char, pump::chunkSize> buffer{};
    while (child.running()) {
        Pass pass = Pass::Silent;
        // read() would wait when nothing is waiting; the GUI thread must not.
        if (child.bytesWaiting() != 0) {
            if (const int count = child.read(buffer.data(), pump::chunkSize); count > 0) {
                sink({buffer.data(), static_cast<std::size_t>(count)});
                pass = Pass::Output;
            }
        }
        between(pass);
        std::this_thread::sleep_for(pump::pause);
    }
    finalReading(child, sink, between);
}

} // namespace process
