// The end of a run is brought to the user's notice when the window is not active: the desktop's
// task bar marks the window, and the desktop's notification service shows a notification.

#include "desktop_focus.h"
#include "notification_service.h"
#include "window_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace windowtest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Behaviour = NotificationService::Behaviour;

// Sets an environment variable, or removes it for std::nullopt, for as long as it lives.
class EnvironmentOverride {
  public:
    EnvironmentOverride(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            saved_ = old;
        }
        set(value);
    }
    ~EnvironmentOverride() { set(saved_); }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> saved_;
};

// The session a test gives the program: the bus address in the environment, and the runtime
// folder where a session's bus socket would be when the environment names none.
class SessionEnvironment {
  public:
    SessionEnvironment(const std::optional<std::string>& address, const std::string& runtime)
        : address_("DBUS_SESSION_BUS_ADDRESS", address), runtime_("XDG_RUNTIME_DIR", runtime) {}
    explicit SessionEnvironment(const PrivateSessionBus& bus)
        : SessionEnvironment(bus.address(), bus.folder()) {}

  private:
    EnvironmentOverride address_;
    EnvironmentOverride runtime_;
};

class RunNotificationTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    GtkWidget* window() { return form().window(); }
    bool urgent() { return DesktopFocus::urgent(window()); }
    void run(const std::string& command) {
        form().EditBefehl.setText(command);
        click(form().BitBtnStartDownload);
    }
    // Lets events run for a while, for anything late to arrive.
    static void settle() {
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

struct EndingCase {
    const char* name;
    const char* command;
    const char* body;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class EndingTest : public RunNotificationTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, InactiveWindowIsMarkedAndNotifiedOnce) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService service(bus, Behaviour::Answering);
    focus_.takeFrom(window());
    run(GetParam().command);
    EXPECT_TRUE(memo().ends_with(closingLine)) << memo();
    EXPECT_TRUE(urgent());
    ASSERT_TRUE(waitUntil([&] { return !service.calls().empty(); }));
    settle();
    ASSERT_EQ(service.calls().size(), 1u);
    expectEndOfRun(service.calls().front(), GetParam().body);
    EXPECT_TRUE(urgent()); // until the user comes to the window
    focus_.giveTo(window());
    EXPECT_TRUE(waitUntil([&] { return !urgent(); }));
}

INSTANTIATE_TEST_SUITE_P(, EndingTest,
                         ::testing::Values(EndingCase{"ExitStatus0", "echo done",
                                                      "Befehl beendet."},
                                           EndingCase{"ExitStatus3", "echo done; exit 3",
                                                      "Befehl beendet mit Exit-Status 3."},
                                           EndingCase{"Signal", "echo done; kill -TERM $$",
                                                      "Befehl beendet durch Signal 15 (SIGTERM)."}),
                         nameOfTableCase<EndingCase>);

// Without an address in the environment, the bus is the socket in the user's runtime folder.
// Twice, so that the second run finds the window as the first left it once the user came.
TEST_F(RunNotificationTest, BusInTheRuntimeFolderIsFoundAgainAfterTheUserCame) {
    PrivateSessionBus bus;
    SessionEnvironment session(std::nullopt, bus.folder());
    NotificationService service(bus, Behaviour::Answering);
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE("run " + std::to_string(round));
        focus_.takeFrom(window());
        run("echo done");
        EXPECT_EQ(memo(), "done\n" + closingLine);
        EXPECT_TRUE(urgent());
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == round; }));
        const NotifyCall call = service.calls().back();
        expectEndOfRun(call, "Befehl beendet.");
        // A connection of its own per notification, gone once it is answered.
        EXPECT_TRUE(
            waitUntil([&] { return std::ranges::count(service.clientsGone(), call.sender) == 1; }));
        focus_.giveTo(window());
        EXPECT_TRUE(waitUntil([&] { return !urgent(); }));
    }
    settle();
    EXPECT_EQ(service.calls().size(), 2u);
}

// The active run tells nothing; the inactive one after it shows that the service was listening.
TEST_F(RunNotificationTest, ActiveWindowIsNeitherMarkedNorNotified) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService service(bus, Behaviour::Answering);
    focus_.giveTo(window());
    run("echo done; exit 3");
    EXPECT_TRUE(memo().ends_with(closingLine)) << memo();
    settle();
    EXPECT_FALSE(urgent());
    EXPECT_TRUE(service.calls().empty());

    focus_.takeFrom(window());
    run("true");
    ASSERT_TRUE(waitUntil([&] { return !service.calls().empty(); }));
    settle();
    EXPECT_EQ(service.calls().size(), 1u);
}

// A notification service, or a whole bus, that takes the call and never answers.
enum class Hang { Service, Bus };

void PrintTo(Hang hang, std::ostream* out) {
    *out << (hang == Hang::Service ? "Service" : "Bus");
}

class HangingTest : public RunNotificationTest, public ::testing::WithParamInterface<Hang> {};

TEST_P(HangingTest, WindowGoesOnAtOnce) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService service(bus, Behaviour::NeverAnswering);
    if (GetParam() == Hang::Bus) {
        bus.stop();
    }
    focus_.takeFrom(window());
    const auto begin = Clock::now();
    run("echo done");
    EXPECT_EQ(memo(), "done\n" + closingLine);
    EXPECT_TRUE(urgent());
    if (GetParam() == Hang::Service) {
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    }
    settle();
    // Waiting for an answer would take GDBus's 25 s, or for ever.
    EXPECT_LT(Clock::now() - begin, 3s);
    bus.resume(); // so that the program's connection ends when the bus goes
}

INSTANTIATE_TEST_SUITE_P(, HangingTest, ::testing::Values(Hang::Service, Hang::Bus),
                         [](const ::testing::TestParamInfo<Hang>& test) {
                             return ::testing::PrintToString(test.param);
                         });

// Where nobody can be told, the run ends as ever, the window is marked, and nothing complains
// (the fixture fails a test on any GLib warning).
TEST_F(RunNotificationTest, BusWithoutNotificationService) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService watcher(bus, Behaviour::Absent);
    focus_.takeFrom(window());
    run("echo done");
    EXPECT_EQ(memo(), "done\n" + closingLine);
    EXPECT_TRUE(urgent());
    // The program's connection came, was told that there is no such service, and went.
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
    EXPECT_TRUE(urgent());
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
