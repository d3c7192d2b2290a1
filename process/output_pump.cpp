#include "process/output_pump.h"

#include <algorithm>
#include <array>
#include <thread>

namespace process {
namespace {

using Clock = std::chrono::steady_clock;

// The time the final reading has spent on its own, not counting the caller's `between`.
class OwnTime {
  public:
    void resume() { since_ = Clock::now(); }
    void pause() { spent_ += Clock::now() - since_; }
    Clock::duration left() const { return pump::longest - (spent_ + (Clock::now() - since_)); }

  private:
    Clock::duration spent_{};
    Clock::time_point since_ = Clock::now();
};

void pauseUntil(const Pause& pause, Pass pass, Clock::time_point until) {
    if (pause) {
        pause(pass, until);
    }
    std::this_thread::sleep_until(until);
}

void finalReading(ChildProcess& child, const OutputSink& sink, const BetweenPasses& between,
                  const Pause& pause) {
    std::array<char, pump::chunkSize> buffer{};
    std::size_t left = child.pipeCapacity() + pump::chunkSize;
    auto quietUntil = Clock::now() + pump::quiet;
    OwnTime own;
    while (left > 0 && own.left() > Clock::duration::zero()) {
        const auto now = Clock::now();
        const auto waitUntil = std::min({quietUntil, now + pump::responsive, now + own.left()});
        if (!child.waitForOutput(waitUntil)) {
            if (Clock::now() >= quietUntil) {
                return;
            }
            own.pause();
            between(Pass::Silent);
            pauseUntil(pause, Pass::Silent, Clock::now());
            own.resume();
            continue;
        }
        const int count =
            child.read(buffer.data(), static_cast<int>(std::min<std::size_t>(left, buffer.size())));
        if (count <= 0) {
            return;
        }
        left -= static_cast<std::size_t>(count);
        own.pause();
        sink({buffer.data(), static_cast<std::size_t>(count)});
        between(Pass::Output);
        own.resume();
        quietUntil = Clock::now() + pump::quiet;
    }
}

} // namespace

void pumpOutput(ChildProcess& child, const OutputSink& sink, const BetweenPasses& between,
                const Pause& pause) {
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
        pauseUntil(pause, pass, Clock::now() + pump::pause);
    }
    finalReading(child, sink, between, pause);
}

} // namespace process
