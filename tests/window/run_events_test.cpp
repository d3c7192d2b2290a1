// The window keeps handling its event sources while a command runs silently: between two reads
// of the output it waits on them, and what becomes ready meanwhile is handled in that wait.

#include "window_fixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace windowtest {
namespace {

class RunEventsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
        // Silent until the source under test has run and said so, or for long.
        form().EditBefehl.setText(
            ": > started; for i in $(seq 1 2000); do [ -e ran ] && break; sleep 0.01; done");
        // A blinking caret is a timeout of its own, which would wake a wait that missed
        // something else.
        g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
    }
    void TearDown() override {
        g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", TRUE, nullptr);
        MainWindowTest::TearDown();
    }
    ScratchFolder scratch_;
};

// What a source saw when it ran; it tells the command too, which then ends.
struct Seen {
    std::function<bool()> running;
    std::string flag;
    std::atomic<bool> ran{false};
    bool duringTheRun = false;

    static gboolean note(gpointer data) {
        auto* seen = static_cast<Seen*>(data);
        seen->duringTheRun = seen->running();
        seen->ran = true;
        std::ofstream{seen->flag};
        return G_SOURCE_REMOVE;
    }
};

// GLib wakes the owner of the loop when another thread adds a source; a wait that only went on
// where the last one ended would miss it until some other source woke it.
TEST_F(RunEventsTest, SourceThatAnotherThreadAddsRunsWhileTheCommandIsSilent) {
    Seen seen{[this] { return memo().find(closingLine) == std::string::npos; }, scratch_ / "ran"};
    process::LoopSource added; // given back to the test's thread at the join
    std::thread adder([&] {
        // Once the command runs, and the window with it waits.
        while (!std::filesystem::exists(scratch_ / "started")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        added = process::LoopSource::timeout(std::chrono::milliseconds(0), G_PRIORITY_DEFAULT,
                                             &Seen::note, &seen);
    });
    click(form().BitBtnStartDownload);
    adder.join();
    ASSERT_TRUE(waitUntil([&] { return seen.ran.load(); }));
    EXPECT_TRUE(seen.duringTheRun) << "the source waited for the end of the run";
}

// A timeout that falls due in a silent run is handled in it, at its time.
TEST_F(RunEventsTest, TimeoutFallsDueDuringASilentRun) {
    Seen seen{[this] { return memo().find(closingLine) == std::string::npos; }, scratch_ / "ran"};
    const process::LoopSource due = process::LoopSource::timeout(
        std::chrono::milliseconds(300), G_PRIORITY_DEFAULT, &Seen::note, &seen);
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(waitUntil([&] { return seen.ran.load(); }));
    EXPECT_TRUE(seen.duringTheRun) << "the timeout waited for the end of the run";
}

// Counts the turns of the event loop: GLib polls once at each turn, here through a function
// that counts the polls and then polls as before.
class LoopTurns {
  public:
    LoopTurns() : previous_(g_main_context_get_poll_func(nullptr)) {
        polling_ = previous_;
        turns_ = 0;
        g_main_context_set_poll_func(nullptr, &LoopTurns::poll);
    }
    ~LoopTurns() { g_main_context_set_poll_func(nullptr, previous_); }
    LoopTurns(const LoopTurns&) = delete;
    LoopTurns& operator=(const LoopTurns&) = delete;
    unsigned long count() const { return turns_; }

  private:
    static gint poll(GPollFD* fds, guint count, gint timeout) {
        ++turns_;
        return polling_(fds, count, timeout);
    }
    // A poll function takes no data of its own; one counter serves the one count at a time.
    static inline std::atomic<unsigned long> turns_{0};
    static inline GPollFunc polling_ = nullptr;
    GPollFunc previous_;
};

// While the command is silent the window sleeps: once the start has been shown, the loop does
// not turn at all until the command writes.
TEST_F(RunEventsTest, SilentRunTurnsTheLoopNotOnceUntilTheCommandWrites) {
    form().EditBefehl.setText(": > started; until [ -e go ]; do sleep 0.01; done; echo written");
    const LoopTurns turns;
    bool slept = false;
    std::thread watcher([&] {
        while (!std::filesystem::exists(scratch_ / "started")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Still for a whole second, once what the start itself brought has been handled; a loop
        // that polls is never still for that long, and it is given a while to become so.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        auto last = turns.count();
        auto stillSince = std::chrono::steady_clock::now();
        while (!slept && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (const auto now = turns.count(); now != last) {
                last = now;
                stillSince = std::chrono::steady_clock::now();
            }
            slept = std::chrono::steady_clock::now() - stillSince >= std::chrono::seconds(1);
        }
        std::ofstream{scratch_ / "go"};
    });
    click(form().BitBtnStartDownload);
    watcher.join();
    EXPECT_TRUE(slept) << "the loop kept turning while the command was silent";
    EXPECT_EQ(memo(), "written\n" + closingLine);
}

} // namespace
} // namespace windowtest
