// The end of a run is brought to the user's notice when the window is not active: the desktop's
// task bar marks the window, and the desktop's notification service shows a notification.

#include "desktop_focus.h"
#include "notification_service.h"
#include "window_fixture.h"

#include <gdk/gdkkeysyms.h>

namespace windowtest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Behaviour = NotificationService::Behaviour;

const char* const endedBody = "Befehl beendet.";

// How the program finds the session bus: through the address in the environment, or through
// the socket in the user's runtime folder when the environment names none.
enum class Announced { ByAddress, ByRuntimeFolder };

// The session environment that a test gives the program, restored afterwards.
class SessionEnvironment {
  public:
    SessionEnvironment(std::optional<std::string> address, std::string runtimeFolder)
        : address_("DBUS_SESSION_BUS_ADDRESS", std::move(address)),
          runtimeFolder_("XDG_RUNTIME_DIR", std::move(runtimeFolder)) {}
    SessionEnvironment(const PrivateSessionBus& bus, Announced announced)
        : SessionEnvironment(announced == Announced::ByAddress
                                 ? std::optional<std::string>(bus.address())
                                 : std::nullopt,
                             bus.folder()) {}

  private:
    EnvironmentOverride address_;
    EnvironmentOverride runtimeFolder_;
};

class RunNotificationTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    GtkWidget* window() { return form().window(); }
    // Runs a command to its end; tells how long the click on the start button took.
    Clock::duration run(const std::string& command) {
        form().EditBefehl.setText(command);
        const auto begin = Clock::now();
        click(form().BitBtnStartDownload);
        return Clock::now() - begin;
    }
    // Lets events run for a while, for anything late to arrive.
    void settle() {
        const auto until = Clock::now() + 300ms;
        waitUntil([until] { return Clock::now() > until; });
    }

    ScratchFolder scratch_;
    DesktopFocus focus_;
};

void expectEndOfRun(const NotifyCall& call, const std::string& body) {
    EXPECT_EQ(call.application, "tidyFetchDesk");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.icon, "tidyFetchDesk");
    EXPECT_EQ(call.summary, "tidyFetchDesk");
    EXPECT_EQ(call.body, body);
    EXPECT_TRUE(call.actions.empty());
    EXPECT_EQ(call.hints, "{'desktop-entry': <'tidyFetchDesk'>}");
    EXPECT_EQ(call.expireTimeout, -1);
}

class FoundBusTest : public RunNotificationTest, public ::testing::WithParamInterface<Announced> {};

// Twice, so that the second run finds the window as the first left it after the user came.
TEST_P(FoundBusTest, InactiveWindowIsMarkedAndNotifiedOnceUntilTheUserComes) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus, GetParam());
    NotificationService service(bus.address(), Behaviour::Answering);
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE("run " + std::to_string(round));
        focus_.takeFrom(window());
        run("echo done");
        EXPECT_EQ(memo(), "done\n" + closingLine);
        EXPECT_TRUE(focus_.urgent(window()));
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == round; }));
        settle();
        ASSERT_EQ(service.calls().size(), round);
        const NotifyCall call = service.calls().back();
        expectEndOfRun(call, endedBody);
        // One connection per notification, gone once it is answered.
        EXPECT_TRUE(waitUntil([&] { return service.hasLeft(call.sender); }));
        EXPECT_TRUE(focus_.urgent(window())); // until the user comes to the window
        focus_.giveTo(window());
        EXPECT_TRUE(waitUntil([&] { return !focus_.urgent(window()); }));
    }
}

INSTANTIATE_TEST_SUITE_P(, FoundBusTest,
                         ::testing::Values(Announced::ByAddress, Announced::ByRuntimeFolder),
                         [](const ::testing::TestParamInfo<Announced>& test) {
                             return test.param == Announced::ByAddress ? "ByAddress"
                                                                       : "ByRuntimeFolder";
                         });

// The active run tells nothing; the inactive one after it shows that the service was listening.
TEST_F(RunNotificationTest, ActiveWindowIsNeitherMarkedNorNotified) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus, Announced::ByAddress);
    NotificationService service(bus.address(), Behaviour::Answering);
    focus_.giveTo(window());
    run("echo done");
    EXPECT_EQ(memo(), "done\n" + closingLine);
    settle();
    EXPECT_FALSE(focus_.urgent(window()));
    EXPECT_TRUE(service.calls().empty());

    focus_.takeFrom(window());
    run("true");
    ASSERT_TRUE(waitUntil([&] { return !service.calls().empty(); }));
    settle();
    EXPECT_EQ(service.calls().size(), 1u);
}

// The body is the caller's; these are the texts a run gives for other endings.
TEST_F(RunNotificationTest, AnnouncedTextGoesUnchanged) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus, Announced::ByAddress);
    NotificationService service(bus.address(), Behaviour::Answering);
    focus_.takeFrom(window());
    const std::vector<std::string> bodies{"Befehl beendet mit Exit-Status 1.",
                                          "Befehl beendet durch Signal 15 (SIGTERM)."};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        form().announce(bodies[i]);
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == i + 1; }));
        expectEndOfRun(service.calls().back(), bodies[i]);
    }
}

// A notification service or a bus that takes the call and never answers.
enum class Hang { Service, Bus };

class HangingTest : public RunNotificationTest, public ::testing::WithParamInterface<Hang> {};

TEST_P(HangingTest, WindowGoesOnAtOnce) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus, Announced::ByAddress);
    NotificationService service(bus.address(), Behaviour::NeverAnswering);
    if (GetParam() == Hang::Bus) {
        bus.stop();
    }
    focus_.takeFrom(window());
    const auto took = run("echo done");
    EXPECT_LT(took, 3s); // a wait for an answer would take GDBus's 25 s, or for ever
    EXPECT_EQ(memo(), "done\n" + closingLine);
    if (GetParam() == Hang::Service) {
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    }
    // While the call waits for its answer, the window handles what the user does.
    const std::string address = form().EditDownloadUrl.text() + "/x";
    gtk_widget_grab_focus(form().EditDownloadUrl.widget());
    gtk_editable_set_position(GTK_EDITABLE(form().EditDownloadUrl.widget()), -1);
    typeText(form().EditDownloadUrl.widget(), "/x");
    EXPECT_TRUE(form().EditBefehl.text().ends_with(" " + address)) << form().EditBefehl.text();
    EXPECT_TRUE(focus_.urgent(window()));
    if (GetParam() == Hang::Bus) {
        bus.resume(); // so that the connection attempt fails when the bus goes
    }
}

INSTANTIATE_TEST_SUITE_P(, HangingTest, ::testing::Values(Hang::Service, Hang::Bus),
                         [](const ::testing::TestParamInfo<Hang>& test) {
                             return test.param == Hang::Service ? "Service" : "Bus";
                         });

// Where nobody can be told: the run ends as ever, the window is marked, and nothing complains
// (the fixture fails a test on any GLib warning).
TEST_F(RunNotificationTest, BusWithoutNotificationService) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus, Announced::ByAddress);
    NotificationService watcher(bus.address(), Behaviour::Absent);
    focus_.takeFrom(window());
    run("echo done");
    EXPECT_EQ(memo(), "done\n" + closingLine);
    EXPECT_TRUE(focus_.urgent(window()));
    // The program's connection came, was told there is no such service, and went.
    EXPECT_TRUE(waitUntil([&] { return !watcher.clientsGone().empty(); }));
}

struct NoBusCase {
    const char* name;
    std::optional<std::string> address; // DBUS_SESSION_BUS_ADDRESS
};

void PrintTo(const NoBusCase& c, std::ostream* out) {
    *out << c.name;
}

class NoBusTest : public RunNotificationTest, public ::testing::WithParamInterface<NoBusCase> {};

TEST_P(NoBusTest, RunEndsAsEver) {
    // A runtime folder without a bus socket in it.
    SessionEnvironment session(GetParam().address, scratch_.path());
    focus_.takeFrom(window());
    run("echo done");
    EXPECT_EQ(memo(), "done\n" + closingLine);
    EXPECT_TRUE(focus_.urgent(window()));
    settle();
}

INSTANTIATE_TEST_SUITE_P(
    , NoBusTest,
    ::testing::Values(NoBusCase{"NoAddress", std::nullopt}, NoBusCase{"EmptyAddress", ""},
                      NoBusCase{"NobodyListening", "unix:path=/nonexistent/tfd-bus"},
                      NoBusCase{"UnusableAddress", "no-such-transport:"}),
    nameOfTableCase<NoBusCase>);

} // namespace
} // namespace windowtest
