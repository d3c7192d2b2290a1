// Reading a child's output on the event loop: as fast as it comes, in bounded reads, and a
// final reading that ends whatever the command leaves running, without cutting what the
// command wrote itself.

#include "process/output_reader.h"
#include "process/output_timing.h"
#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace process::test {
namespace {

// Everything the reader handed over for one child.
struct Read {
    std::string output;
    std::size_t bytesAfterTheEnd = 0; // handed over once the child had ended
    std::size_t largestRead = 0;
    std::size_t largestWake = 0; // bytes handed over in one turn of the event loop
};

Read readAll(ChildProcess& child, const std::function<void()>& slowSink = {}) {
    Read read;
    std::size_t thisWake = 0;
    CallSink sink([&](std::string_view bytes) {
        read.output.append(bytes);
        read.largestRead = std::max(read.largestRead, bytes.size());
        thisWake += bytes.size();
        if (!child.running()) {
            read.bytesAfterTheEnd += bytes.size();
        }
        if (slowSink) {
            slowSink();
        }
    });
    const OutputReader reader(child, G_PRIORITY_DEFAULT, {sink});
    const LoopDeadline giveUp(std::chrono::seconds(30));
    while (!reader.done() && !giveUp.passed()) {
        thisWake = 0;
        g_main_context_iteration(nullptr, TRUE);
        read.largestWake = std::max(read.largestWake, thisWake);
    }
    EXPECT_FALSE(giveUp.passed()) << "the reading did not end within 30 s";
    return read;
}

// Much more than the pipe holds, read in bounded reads and a bounded number per wake, so that
// the loop answers its other sources in between.
TEST(OutputReader, ReadsEverythingInBoundedReadsAndWakes) {
    ChildProcess child = startBash("seq 1 400000");
    const Read read = readAll(child);
    std::string expected;
    for (int i = 1; i <= 400000; ++i) {
        expected += std::to_string(i) + "\n";
    }
    EXPECT_EQ(read.output, expected);
    EXPECT_LE(read.largestRead, std::size_t{output_timing::readSize});
    EXPECT_LE(read.largestWake, std::size_t{output_timing::readSize} * output_timing::readsPerWake);
}

// A background process keeps writing after the command has ended: the final reading stops after
// the pipe's capacity and one read, and still holds the command's own last line.
TEST(OutputReader, FinalReadingStopsAtThePipesCapacityAndOneRead) {
    ChildProcess child = startBash("(exec yes flood &); sleep 0.2; echo END-OF-OWN-OUTPUT");
    const std::size_t capacity = child.pipeCapacity();
    const Read read = readAll(child);
    EXPECT_NE(read.output.find("END-OF-OWN-OUTPUT\n"), std::string::npos);
    // The sink learns of the end after a read; the read in which the child ended may count too.
    EXPECT_LE(read.bytesAfterTheEnd, capacity + 2 * output_timing::readSize);
}

// Processes left running that hold the output open, silent or trickling, do not keep the
// reading going: it ends on its own, and they go on.
TEST(OutputReader, FinalReadingEndsThoughTheBackgroundHoldsTheOutputOpen) {
    for (const char* background : {"sleep 20", "while :; do echo tick; sleep 0.1; done"}) {
        ChildProcess child =
            startBash(std::string("(echo $BASHPID; exec bash -c '") + background + "') &");
        const Read read = readAll(child);
        ASSERT_FALSE(read.output.empty()) << background;
        const pid_t pid = std::stoi(read.output);
        EXPECT_EQ(::kill(pid, 0), 0) << background << " should still be there";
        ::kill(pid, SIGKILL);
    }
}

// However long the sink takes, everything the command wrote itself is read: it is all in the
// pipe once the command has ended.
TEST(OutputReader, FinalReadingKeepsTheCommandsOwnOutputForASlowSink) {
    ChildProcess child = startBash("head -c 60000 /dev/zero | tr '\\0' a");
    waitUntilEnded(child);
    const Read read = readAll(child, [] {
        std::this_thread::sleep_for(output_timing::quiet + std::chrono::milliseconds(50));
    });
    EXPECT_EQ(read.output, std::string(60000, 'a'));
}

} // namespace
} // namespace process::test
