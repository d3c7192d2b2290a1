// While a run's output carries axel's progress, the desktop's task bar shows it on the program's
// entry, through the launcher entry signals on the session bus.

#include "desktop_focus.h"
#include "notification_service.h"
#include "range_server.h"
#include "widgets/launcher_entry.h"
#include "widgets/notification.h"
#include "widgets/session_bus.h"
#include "window_fixture.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace windowtest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Behaviour = NotificationService::Behaviour;

constexpr const char* appUri = "application://tidyFetchDesk.desktop";
constexpr const char* entryPaths = "/com/canonical/unity/launcherentry/";

// A run ends with a notification while the window is inactive; it goes over the connection that
// the task bar's updates take, after them, so once it has come every update has.
class TaskBarTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
        focus_.takeFrom(form().window());
    }
    void run(const std::string& command) {
        form().EditBefehl.setText(command);
        click(form().BitBtnStartDownload);
    }
    // Waits for the notification of the run's end, or of the test's own fence.
    void waitForNotification(const NotificationService& desktop, std::size_t count = 1) {
        ASSERT_TRUE(waitUntil([&] { return desktop.calls().size() == count; })) << memo();
    }

    ScratchFolder scratch_;
    DesktopFocus focus_;
};

std::string printed(const std::vector<LauncherUpdate>& updates) {
    std::string text;
    for (const LauncherUpdate& update : updates) {
        text += update.path + " " + update.appUri + " " +
                (update.progress ? std::to_string(*update.progress) : "-") + " " +
                (update.progressVisible ? (*update.progressVisible ? "visible" : "hidden") : "-") +
                "\n";
    }
    return text;
}

// The last percentage that starts a line of what the text area shows.
std::optional<double> lastPercentageShown(const std::string& shown) {
    static const std::regex mark(R"((^|[\n\r])\[ *(\d+)%\])");
    std::optional<double> last;
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), mark);
         it != std::sregex_iterator(); ++it) {
        last = std::stoi((*it)[2]) / 100.0;
    }
    return last;
}

struct DisplayCase {
    const char* name;
    const char* option;  // axel's option for the display
    std::size_t size;    // of the file
    long bytesPerSecond; // the server's rate: about two seconds for the file
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class AxelDisplayTest : public TaskBarTest, public ::testing::WithParamInterface<DisplayCase> {};

// The default display marks a line per 50 KiB, the alternate one redraws as data comes: its
// last redraw says 100 %. The task bar gets the percentages rising, and then the entry hidden.
TEST_P(AxelDisplayTest, RisingProgressThenHidden) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService desktop(bus, Behaviour::Answering);
    fs::create_directory(scratch_ / "served");
    std::ofstream(scratch_ / "served/file.bin", std::ios::binary)
        << std::string(GetParam().size, 'x');
    RangeServer server(scratch_ / "served", scratch_ / "requests.log", GetParam().bytesPerSecond);
    run(std::string("axel -n 1 ") + GetParam().option + server.url("file.bin"));
    ASSERT_TRUE(fs::exists(scratch_ / "file.bin")) << memo();
    waitForNotification(desktop);

    const std::vector<LauncherUpdate>& updates = desktop.launcherUpdates();
    const std::string all = printed(updates);
    ASSERT_GE(updates.size(), 4u) << all;
    for (const LauncherUpdate& update : updates) {
        EXPECT_EQ(update.sender, desktop.calls().front().sender);
        EXPECT_EQ(update.path, updates.front().path);
        EXPECT_EQ(update.appUri, appUri);
        ASSERT_TRUE(update.progress && update.progressVisible) << all;
    }
    EXPECT_TRUE(updates.front().path.starts_with(entryPaths)) << all;
    for (std::size_t i = 0; i + 1 < updates.size(); ++i) {
        EXPECT_TRUE(*updates[i].progressVisible) << all;
        if (i > 0) {
            EXPECT_GT(*updates[i].progress, *updates[i - 1].progress) << all;
        }
    }
    const LauncherUpdate& beforeEnd = updates[updates.size() - 2];
    EXPECT_EQ(beforeEnd.progress, lastPercentageShown(memo())) << all;
    EXPECT_FALSE(*updates.back().progressVisible) << all;
    if (std::string(GetParam().option) == "-a ") {
        EXPECT_EQ(*beforeEnd.progress, 1.0) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(, AxelDisplayTest,
                         ::testing::Values(DisplayCase{"Default", "", 400'000, 200'000},
                                           DisplayCase{"Alternate", "-a ", 40'000, 20'000}),
                         nameOfTableCase<DisplayCase>);

// Output that only looks alike tells the task bar nothing.
TEST_F(TaskBarTest, CommandWithoutProgressSendsNothing) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService desktop(bus, Behaviour::Answering);
    run("printf '[ 50%%] Building CXX object a.o\\nsee [ 60%%]  ..\\n'");
    waitForNotification(desktop);
    EXPECT_EQ(printed(desktop.launcherUpdates()), "");
}

// A run started inside a run shows its progress on an entry of its own and hides it at its end;
// the outer run's entry goes on.
TEST_F(TaskBarTest, NestedRunPublishesItsOwnProgress) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService desktop(bus, Behaviour::Answering);
    OnceWhen secondStart([this] { return memo().starts_with("[ 10%]"); },
                         [this] {
                             form().EditBefehl.setText("printf '[ 30%%]  ..\\n'");
                             click(form().BitBtnStartDownload);
                             std::ofstream(scratch_ / "go").put('\n');
                         });
    run("printf '[ 10%%]  ..\\n'; until [ -e go ]; do sleep 0.01; done; printf '[ 60%%]  ..\\n'");
    ASSERT_TRUE(secondStart.done());
    waitForNotification(desktop, 2);
    const std::vector<LauncherUpdate>& updates = desktop.launcherUpdates();
    const std::string all = printed(updates);
    ASSERT_GE(updates.size(), 4u) << all;
    const std::string outer = updates.front().path;
    const std::string inner = updates[1].path;
    EXPECT_NE(inner, outer) << all;
    const auto shown = [](const std::string& path, double progress, bool visible) {
        return path + " " + appUri + " " + std::to_string(progress) + " " +
               (visible ? "visible" : "hidden") + "\n";
    };
    // The outer run's 60 % goes when its interval has passed, or at its end, before the end.
    EXPECT_EQ(all, shown(outer, 0.1, true) + shown(inner, 0.3, true) + shown(inner, 0.3, false) +
                       shown(outer, 0.6, true) + shown(outer, 0.6, false));
}

// The entry itself, on a connection made beforehand by a notification.
class LauncherEntryTest : public TaskBarTest {
  protected:
    void connect(const NotificationService& desktop) {
        fence();
        waitForNotification(desktop);
        ASSERT_TRUE(application_->sessionBus().connected());
    }
    // A notification after what the test sent: when it has come, the rest has.
    void fence() {
        application_->notifier().send({.application = "a",
                                       .desktopEntry = "a",
                                       .icon = "a",
                                       .category = "a",
                                       .summary = "fence",
                                       .body = "fence"},
                                      nullptr);
    }
    widgets::SessionBus& sessionBus() { return application_->sessionBus(); }
};

// Within an interval, only the first value goes at once; the end sends the last value, then hides
// it, without waiting for the interval.
TEST_F(LauncherEntryTest, ValuesWithinAnIntervalWaitAndTheEndTakesTheLast) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService desktop(bus, Behaviour::Answering);
    connect(desktop);
    {
        widgets::LauncherEntry entry(sessionBus(), "tidyFetchDesk.desktop", 3600s);
        entry.show(0.1);
        entry.show(0.2);
        entry.show(0.3);
        entry.hide();
        entry.hide();
    }
    fence();
    waitForNotification(desktop, 2);
    const std::string path =
        desktop.launcherUpdates().empty() ? "" : desktop.launcherUpdates()[0].path;
    const std::string head = path + " " + appUri + " ";
    EXPECT_EQ(printed(desktop.launcherUpdates()), head + "0.100000 visible\n" + head +
                                                      "0.300000 visible\n" + head +
                                                      "0.300000 hidden\n");
}

// A value held back goes when its time comes, without another call; the same value again sends
// nothing; the entry going hides it.
TEST_F(LauncherEntryTest, HeldValueGoesWhenItsTimeComes) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService desktop(bus, Behaviour::Answering);
    connect(desktop);
    {
        widgets::LauncherEntry entry(sessionBus(), "tidyFetchDesk.desktop", 50ms);
        entry.show(0.1);
        entry.show(0.2);
        ASSERT_TRUE(waitUntil([&] { return desktop.launcherUpdates().size() == 2; }));
        entry.show(0.2);
        entry.show(1.7); // as far as it goes
    }
    fence();
    waitForNotification(desktop, 2);
    const std::vector<LauncherUpdate>& updates = desktop.launcherUpdates();
    const std::string path = updates.empty() ? "" : updates[0].path;
    const std::string head = path + " " + appUri + " ";
    // The 1.0 waited for its interval; the end sent it, then hid it.
    EXPECT_EQ(printed(updates), head + "0.100000 visible\n" + head + "0.200000 visible\n" + head +
                                    "1.000000 visible\n" + head + "1.000000 hidden\n");
}

} // namespace
} // namespace windowtest
