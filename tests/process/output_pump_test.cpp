// The rhythm of the output pump: one chunk per pass, and a final reading that ends on time
// whatever the command leaves running, without cutting what the command wrote itself.

#include "process/output_pump.h"
#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace process::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Everything the pump did with one child.
struct Pumped {
    std::string output;
    std::size_t bytesAfterTheEnd = 0; // handed over once the child had ended
    std::vector<std::size_t> chunks;  // sizes, in order
    std::vector<Pass> passes;
    Clock::duration longestGap{};   // between two hand-backs, or before the first
    Clock::duration finalReading{}; // from the child's end to the pump's return
};

// `slowCaller` is how long each hand-back keeps the pump waiting, as a busy window may.
Pumped pump(ChildProcess& child, Clock::duration slowCaller = {}) {
    Pumped pumped;
    auto last = Clock::now();
    std::optional<Clock::time_point> ended;
    const auto giveUp = Clock::now() + 30s;
    pumpOutput(
        child,
        [&](std::string_view chunk) {
            pumped.output.append(chunk);
            pumped.chunks.push_back(chunk.size());
            if (!child.running()) {
                ended = ended.value_or(Clock::now());
                pumped.bytesAfterTheEnd += chunk.size();
            }
        },
        [&](Pass pass) {
            pumped.passes.push_back(pass);
            const auto now = Clock::now();
            pumped.longestGap = std::max(pumped.longestGap, now - last);
            last = now;
            if (!ended && !child.running()) {
                ended = now;
            }
            if (now > giveUp) {
                throw std::runtime_error("the pump did not return within 30 s");
            }
            std::this_thread::sleep_for(slowCaller);
            last = Clock::now();
        });
    pumped.finalReading = Clock::now() - ended.value_or(Clock::now());
    return pumped;
}

// The pause follows every pass of the running loop, lasts the fixed pause from its call, and is
// slept out by the pump when the caller's pause returns at once.
TEST(OutputPump, EveryPassEndsInTheFixedPauseEvenWhenTheCallerReturnsAtOnce) {
    ChildProcess child = startBash("head -c 6000 /dev/zero | tr '\\0' a; sleep 0.2");
    struct Paused {
        Pass pass;
        Clock::time_point called, until;
    };
    std::vector<Paused> pauses;
    std::vector<Clock::time_point> reads;
    pumpOutput(
        child, [&](std::string_view) { reads.push_back(Clock::now()); }, [](Pass) {},
        [&](Pass pass, Clock::time_point until) {
            if (child.running()) {
                pauses.push_back({pass, Clock::now(), until});
            }
        });
    ASSERT_GE(pauses.size(), 10u);
    EXPECT_GE(std::count_if(pauses.begin(), pauses.end(),
                            [](const Paused& p) { return p.pass == Pass::Output; }),
              3);
    for (const Paused& paused : pauses) {
        EXPECT_GE(paused.until - paused.called, pump::pause - 1ms);
        EXPECT_LE(paused.until - paused.called, pump::pause);
    }
    for (std::size_t i = 1; i < reads.size(); ++i) {
        EXPECT_GE(reads[i] - reads[i - 1], pump::pause) << "read " << i << " came early";
    }
}

TEST(OutputPump, OneChunkOfAtMost2048BytesPerPass) {
    ChildProcess child = startBash("head -c 10000 /dev/zero | tr '\\0' a; sleep 0.3");
    const Pumped pumped = pump(child);
    EXPECT_EQ(pumped.output, std::string(10000, 'a'));
    EXPECT_TRUE(std::all_of(pumped.chunks.begin(), pumped.chunks.end(),
                            [](std::size_t size) { return size > 0 && size <= 2048; }));
    // Every chunk is followed by its own hand-back, before anything else is read.
    EXPECT_EQ(std::count(pumped.passes.begin(), pumped.passes.end(), Pass::Output),
              static_cast<long>(pumped.chunks.size()));
    EXPECT_GT(std::count(pumped.passes.begin(), pumped.passes.end(), Pass::Silent), 0);
}

// A background process keeps writing after the command has ended: the final reading stops after
// the pipe's capacity and one chunk, and still holds the command's own last line.
TEST(OutputPump, FinalReadingStopsAtThePipesCapacityAndOneChunk) {
    ChildProcess child = startBash("(exec yes flood &); sleep 0.2; echo END-OF-OWN-OUTPUT");
    const std::size_t capacity = child.pipeCapacity();
    const Pumped pumped = pump(child);
    EXPECT_NE(pumped.output.find("END-OF-OWN-OUTPUT\n"), std::string::npos);
    EXPECT_LE(pumped.bytesAfterTheEnd, capacity + 2048);
    EXPECT_GE(pumped.bytesAfterTheEnd, capacity / 2) << "the flood should have been read on";
    EXPECT_LT(pumped.finalReading, 5s);
}

// A background process holds the output open and stays silent: the final reading gives up after
// its quiet time, and hands back to the caller often while it waits.
TEST(OutputPump, FinalReadingEndsAfterItsQuietTimeAndKeepsHandingBack) {
    ChildProcess child = startBash("sleep 20 & echo $!");
    const Pumped pumped = pump(child);
    ASSERT_FALSE(pumped.output.empty());
    const pid_t background = std::stoi(pumped.output);
    EXPECT_EQ(::kill(background, 0), 0) << "the background process should still be there";
    ::kill(background, SIGKILL);
    EXPECT_GE(pumped.finalReading, pump::quiet);
    EXPECT_LT(pumped.finalReading, 5s);
    EXPECT_LT(pumped.longestGap, 200ms);
}

// A background process that writes a little now and then would keep the final reading going for
// minutes before the byte bound; its own time bound ends it.
TEST(OutputPump, FinalReadingOfATricklingBackgroundEndsAfterItsOwnTime) {
    // The background process tells its pid before its first tick.
    ChildProcess child =
        startBash("(echo $BASHPID; exec bash -c 'while :; do echo tick; sleep 0.1; done') &");
    const Pumped pumped = pump(child);
    ::kill(std::stoi(pumped.output), SIGKILL);
    EXPECT_GE(pumped.finalReading, pump::longest);
    EXPECT_LT(pumped.finalReading, pump::longest + 1s);
    EXPECT_GT(std::count(pumped.output.begin(), pumped.output.end(), '\n'), 30);
}

// The caller's time does not count against the final reading: a slow window still gets all that
// the command left in the pipe, however long showing it takes.
TEST(OutputPump, FinalReadingKeepsTheCommandsOwnOutputForASlowCaller) {
    ChildProcess child = startBash("head -c 60000 /dev/zero | tr '\\0' a");
    const Pumped pumped = pump(child, 200ms);
    EXPECT_EQ(pumped.output, std::string(60000, 'a'));
    EXPECT_GT(pumped.finalReading, pump::longest) << "the caller should have taken longer";
}

} // namespace
} // namespace process::test
