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
    std::thread adder([&] {
        // Once the command runs, and the window with it waits.
        while (!std::filesystem::exists(scratch_ / "started")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_idle_add(&Seen::note, &seen);
    });
    click(form().BitBtnStartDownload);
    adder.join();
    ASSERT_TRUE(waitUntil([&] { return seen.ran.load(); }));
    EXPECT_TRUE(seen.duringTheRun) << "the source waited for the end of the run";
}

// A timeout that falls due in a silent run is handled in it, at its time.
TEST_F(RunEventsTest, TimeoutFallsDueDuringASilentRun) {
    Seen seen{[this] { return memo().find(closingLine) == std::string::npos; }, scratch_ / "ran"};
    g_timeout_add(300, &Seen::note, &seen);
    click(form().BitBtnStartDownload);
    ASSERT_TRUE(waitUntil([&] { return seen.ran.load(); }));
    EXPECT_TRUE(seen.duringTheRun) << "the timeout waited for the end of the run";
}

} // namespace
} // namespace windowtest
