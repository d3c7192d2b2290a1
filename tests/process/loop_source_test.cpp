// A source on the loop lives exactly as long as its holder: a source let go never calls back.

#include "process/loop_source.h"

#include <chrono>
#include <gtest/gtest.h>

namespace process::test {
namespace {

using std::chrono::milliseconds;

struct Calls {
    int count = 0;
    LoopSource* own = nullptr; // reset from its own callback when set
};

gboolean called(gpointer data) {
    auto* calls = static_cast<Calls*>(data);
    ++calls->count;
    if (calls->own) {
        calls->own->reset();
    }
    return G_SOURCE_CONTINUE;
}

// Runs the loop until a timeout of `after` has come.
void runFor(milliseconds after) {
    bool came = false;
    const LoopSource until = LoopSource::timeout(
        after, G_PRIORITY_LOW,
        +[](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &came);
    while (!came) {
        g_main_context_iteration(nullptr, TRUE);
    }
}

// What is due before `after` has run when this returns: the source that marks the time is of
// lower priority, and the loop dispatches only the most urgent of the sources that are due.
TEST(LoopSource, CallsBackOnlyWhileHeld) {
    const struct {
        const char* what;
        void (*step)(LoopSource& held, Calls& calls);
        int expected;
    } cases[] = {
        {"let go before it is due", [](LoopSource& held, Calls&) { held.reset(); }, 0},
        {"let go from its own callback", [](LoopSource& held, Calls& calls) { calls.own = &held; },
         1},
        {"replaced by another source",
         [](LoopSource& held, Calls&) {
             held = LoopSource::timeout(milliseconds(1000), G_PRIORITY_DEFAULT, &called, nullptr);
         },
         0},
    };
    for (const auto& sourceCase : cases) {
        SCOPED_TRACE(sourceCase.what);
        Calls calls;
        LoopSource held =
            LoopSource::timeout(milliseconds(20), G_PRIORITY_DEFAULT, &called, &calls);
        EXPECT_TRUE(held);
        sourceCase.step(held, calls);
        runFor(milliseconds(70));
        EXPECT_EQ(calls.count, sourceCase.expected);
    }
}

TEST(LoopSource, CallsBackEveryPeriodWhileHeld) {
    Calls calls;
    const LoopSource held =
        LoopSource::timeout(milliseconds(1), G_PRIORITY_DEFAULT, &called, &calls);
    bool gaveUp = false;
    const LoopSource giveUp = LoopSource::timeout(
        milliseconds(10000), G_PRIORITY_DEFAULT,
        +[](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &gaveUp);
    while (calls.count < 3 && !gaveUp) {
        g_main_context_iteration(nullptr, TRUE);
    }
    EXPECT_EQ(calls.count, 3);
}

TEST(LoopSource, GoesWithItsHolder) {
    Calls calls;
    {
        const LoopSource held =
            LoopSource::timeout(milliseconds(1), G_PRIORITY_DEFAULT, &called, &calls);
    }
    runFor(milliseconds(30));
    EXPECT_EQ(calls.count, 0);
}

} // namespace
} // namespace process::test
