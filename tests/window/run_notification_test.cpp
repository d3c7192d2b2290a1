// The end of a run is brought to the user's notice when the window is not active: the desktop's
// task bar marks the window, and the desktop's notification service shows a notification;
// clicking that brings the window back.

#include "desktop_focus.h"
#include "notification_service.h"
#include "widgets/notification.h"
#include "widgets/session_bus.h"
#include "window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace windowtest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Behaviour = NotificationService::Behaviour;

class RunNotificationTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    GtkWidget* window() { return form().window(); }
    widgets::DesktopNotifier& notifier() { return application_->notifier(); }
    widgets::SessionBus& sessionBus() { return application_->sessionBus(); }
    bool urgent() { return DesktopFocus::urgent(window()); }
    void run(const std::string& command) {
        form().EditBefehl.setText(command);
        click(form().BitBtnStartDownload);
    }
    bool active() { return gtk_window_is_active(GTK_WINDOW(window())) != FALSE; }
    // Two runs that end in the inactive window, each with its notification.
    void runTwiceUnseen(const NotificationService& service) {
        focus_.takeFrom(window());
        run("true");
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
        run("exit 3");
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 2; }));
    }
    // Returns once the program has handled every signal that the service sent it before: its
    // connection hands one sender's signals on in order, and a signal of the test's own comes
    // after them.
    void waitForSignalsHandled(NotificationService& service, const NotifyCall& call) {
        GDBusConnection* connection = nullptr;
        sessionBus().whenConnected(this, [&](GDBusConnection* made) { connection = made; });
        ASSERT_NE(connection, nullptr);
        bool fenced = false;
        const guint subscription = g_dbus_connection_signal_subscribe(
            connection, nullptr, "org.freedesktop.Notifications", "TestFence", nullptr, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                gpointer done) { *static_cast<bool*>(done) = true; },
            &fenced, nullptr);
        service.emitSignal(call, "TestFence", nullptr);
        EXPECT_TRUE(waitUntil([&] { return fenced; }));
        g_dbus_connection_signal_unsubscribe(connection, subscription);
    }
    // Lets events run for a while, for anything late to arrive.
    static void settle() {
        const auto until = Clock::now() + 300ms;
        waitUntil([until] { return Clock::now() > until; });
    }

    ScratchFolder scratch_;
    DesktopFocus focus_;
};

constexpr const char* succeeded = "transfer.complete";
constexpr const char* failed = "transfer.error";

void expectEndOfRun(const NotifyCall& call, const std::string& body, const std::string& category) {
    EXPECT_EQ(call.application, "tidyFetchDesk");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.icon, "tidyFetchDesk");
    EXPECT_EQ(call.summary, "tidyFetchDesk");
    EXPECT_EQ(call.body, body);
    // The default action, which clicking the notification invokes, with no label to show.
    EXPECT_EQ(call.actions, (std::vector<std::string>{"default", ""}));
    EXPECT_EQ(call.hints, "{'desktop-entry': <'tidyFetchDesk'>, 'category': <'" + category + "'>}");
    EXPECT_EQ(call.expireTimeout, -1);
}

struct EndingCase {
    const char* name;
    const char* command;
    const char* body;
    const char* category;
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
    expectEndOfRun(service.calls().front(), GetParam().body, GetParam().category);
    EXPECT_TRUE(urgent()); // until the user comes to the window
    focus_.giveTo(window());
    EXPECT_TRUE(waitUntil([&] { return !urgent(); }));
}

INSTANTIATE_TEST_SUITE_P(
    , EndingTest,
    ::testing::Values(EndingCase{"ExitStatus0", "echo done", "Befehl beendet.", succeeded},
                      EndingCase{"ExitStatus3", "echo done; exit 3",
                                 "Befehl beendet mit Exit-Status 3.", failed},
                      EndingCase{"Signal", "echo done; kill -TERM $$",
                                 "Befehl beendet durch Signal 15 (SIGTERM).", failed}),
    nameOfTableCase<EndingCase>);

// Without an address in the environment, the bus is the socket in the user's runtime folder.
// Twice, so that the second run finds the window as the first left it once the user came, and
// the connection that the first made.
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
        expectEndOfRun(service.calls().back(), "Befehl beendet.", succeeded);
        focus_.giveTo(window());
        EXPECT_TRUE(waitUntil([&] { return !urgent(); }));
    }
    settle();
    ASSERT_EQ(service.calls().size(), 2u);
    // One connection serves both, and stays.
    EXPECT_EQ(service.calls()[0].sender, service.calls()[1].sender);
    EXPECT_TRUE(service.clientsGone().empty());
    EXPECT_TRUE(sessionBus().connected());
}

// A connection that the bus closes is dropped, and the next notification makes a new one.
TEST_F(RunNotificationTest, ClosedConnectionIsMadeAgain) {
    PrivateSessionBus bus;
    SessionEnvironment session(std::nullopt, bus.folder()); // the same address after a restart
    focus_.takeFrom(window());
    {
        NotificationService service(bus, Behaviour::Answering);
        run("true");
        ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    }
    ASSERT_TRUE(sessionBus().connected());
    bus.restart();
    EXPECT_TRUE(waitUntil([&] { return !sessionBus().connected(); }));
    NotificationService service(bus, Behaviour::Answering);
    run("exit 3");
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    EXPECT_EQ(service.calls().front().body, "Befehl beendet mit Exit-Status 3.");
}

// While a notification waits for its answer, a newer one waits, and a newer one still takes its
// place.
TEST_F(RunNotificationTest, NewerNotificationReplacesTheWaitingOne) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService service(bus, Behaviour::NeverAnswering);
    sessionBus().setTimeouts({.connect = 10s, .call = 600s}); // the test answers, not the clock
    focus_.takeFrom(window());
    run("exit 3");
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    run("exit 4");
    run("exit 5");
    EXPECT_FALSE(notifier().idle());
    service.answerWaiting();
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 2; }));
    service.answerWaiting();
    ASSERT_TRUE(waitUntil([&] { return notifier().idle(); }));
    ASSERT_EQ(service.calls().size(), 2u);
    EXPECT_EQ(service.calls()[0].body, "Befehl beendet mit Exit-Status 3.");
    EXPECT_EQ(service.calls()[1].body, "Befehl beendet mit Exit-Status 5.");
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

// Clicking a notification invokes its default action, some time after the run, maybe after the
// desktop has handed over an activation token; the window comes to the front with the focus.
struct ClickCase {
    const char* name;
    std::size_t clicked; // which of the two notifications
    std::optional<std::string> token;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class ClickTest : public RunNotificationTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, RaisesAndFocusesTheWindow) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService service(bus, Behaviour::Answering);
    runTwiceUnseen(service);
    ASSERT_TRUE(urgent());
    service.invokeAction(service.calls()[GetParam().clicked], "default", GetParam().token);
    EXPECT_TRUE(waitUntil([&] { return active(); }));
    EXPECT_TRUE(waitUntil([&] { return !urgent(); }));
    // A startup id goes to the window, where the desktop reads which launch it ends.
    const std::string token = GetParam().token.value_or("");
    if (!token.starts_with("_TIME")) {
        EXPECT_EQ(DesktopFocus::startupId(window()), token);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ClickTest,
    ::testing::Values(ClickCase{"Newest", 1, std::nullopt}, ClickCase{"Earlier", 0, std::nullopt},
                      ClickCase{"WithStartupId", 1, "tfd-test-notification-7_TIME12345"},
                      ClickCase{"WithTimestampOnly", 1, "_TIME0"}),
    nameOfTableCase<ClickCase>);

// What the window does not come to the front for.
enum class NoClick {
    OtherAction,        // an action the notification does not offer
    OtherNotification,  // an id the program was never given: another program's notification
    ClosedNotification, // the service said it was closed, then reported a click on it
};

struct NoClickCase {
    const char* name;
    NoClick kind;
};

void PrintTo(const NoClickCase& c, std::ostream* out) {
    *out << c.name;
}

class NoClickTest : public RunNotificationTest,
                    public ::testing::WithParamInterface<NoClickCase> {};

TEST_P(NoClickTest, LeavesTheWindowAsItIs) {
    PrivateSessionBus bus;
    SessionEnvironment session(bus);
    NotificationService service(bus, Behaviour::Answering);
    runTwiceUnseen(service);
    NotifyCall clicked = service.calls().back();
    switch (GetParam().kind) {
    case NoClick::OtherAction:
        service.invokeAction(clicked, "other");
        break;
    case NoClick::OtherNotification:
        clicked.id += 100;
        service.invokeAction(clicked, "default");
        break;
    case NoClick::ClosedNotification:
        service.closeNotification(clicked);
        service.invokeAction(clicked, "default");
        break;
    }
    waitForSignalsHandled(service, clicked);
    EXPECT_FALSE(active());
    EXPECT_TRUE(urgent());
}

INSTANTIATE_TEST_SUITE_P(
    , NoClickTest,
    ::testing::Values(NoClickCase{"OtherAction", NoClick::OtherAction},
                      NoClickCase{"OtherNotification", NoClick::OtherNotification},
                      NoClickCase{"ClosedNotification", NoClick::ClosedNotification}),
    nameOfTableCase<NoClickCase>);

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

// A socket that takes connections and never speaks: the kernel completes each connection into
// the queue of one that is never taken from it, and the client waits for the bus's greeting.
class SilentSocket {
  public:
    explicit SilentSocket(std::string path) : path_(std::move(path)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, SOMAXCONN) != 0) {
            throw std::runtime_error("no silent socket: " + std::string(g_strerror(errno)));
        }
    }
    ~SilentSocket() {
        close(fd_);
        std::filesystem::remove(path_);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    std::string address() const { return "unix:path=" + path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

// What the program holds of the system: its open files and its threads.
struct Holdings {
    std::size_t files = 0;
    std::size_t threads = 0;
    bool atMost(const Holdings& other) const {
        return files <= other.files && threads <= other.threads;
    }
};

void PrintTo(const Holdings& held, std::ostream* out) {
    *out << held.files << " open files, " << held.threads << " threads";
}

Holdings holdings() {
    const auto count = [](const char* folder) {
        const std::filesystem::directory_iterator entries(folder);
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    };
    return {count("/proc/self/fd"), count("/proc/self/task")};
}

// Where the notifications go and never get an answer.
enum class Silence {
    Socket,  // the bus's socket takes connections and never speaks
    Bus,     // a real bus that takes connections and answers nobody
    Service, // the notification service takes each call and never answers
};

struct SilenceCase {
    const char* name;
    Silence silence;
};

void PrintTo(const SilenceCase& c, std::ostream* out) {
    *out << c.name;
}

class SilenceTest : public RunNotificationTest,
                    public ::testing::WithParamInterface<SilenceCase> {};

// Each notification is given up after the short timeouts the test sets; what it held goes with
// it, so that 60 runs hold no more than one did. Old connections waiting for GDBus's own
// 25 s timeout, or threads that hang in a connection attempt, would show here.
TEST_P(SilenceTest, SixtyRunsHoldNoMoreThanOne) {
    const Silence silence = GetParam().silence;
    std::optional<PrivateSessionBus> bus;
    std::optional<SilentSocket> socket;
    std::optional<NotificationService> service;
    std::string address;
    if (silence == Silence::Socket) {
        address = socket.emplace(scratch_ / "silent").address();
    } else {
        address = bus.emplace().address();
        service.emplace(*bus, Behaviour::NeverAnswering);
        if (silence == Silence::Bus) {
            bus->stop();
        }
    }
    SessionEnvironment session(address, scratch_.path());
    // A connection to the live bus gets the time it needs; the silent ones are given up soon.
    sessionBus().setTimeouts(
        {.connect = silence == Silence::Service ? 10000ms : 100ms, .call = 100ms});
    focus_.takeFrom(window());
    std::optional<Holdings> afterOne;
    for (std::size_t round = 1; round <= 60; ++round) {
        SCOPED_TRACE("run " + std::to_string(round));
        run("true");
        ASSERT_TRUE(urgent());
        ASSERT_TRUE(waitUntil([&] { return notifier().idle(); }));
        if (service) {
            ASSERT_EQ(service->calls().size(), silence == Silence::Service ? round : 0u);
        }
        if (!afterOne) {
            afterOne = holdings();
        }
    }
    // A thread of GLib's that a connection attempt used may linger a moment beside the one it
    // uses next; what leaks stays.
    Holdings after60;
    EXPECT_TRUE(waitUntil([&] { return (after60 = holdings()).atMost(*afterOne); }))
        << ::testing::PrintToString(after60) << " after 60 runs, "
        << ::testing::PrintToString(*afterOne) << " after one";
    if (silence == Silence::Bus) {
        bus->resume();
    }
}

INSTANTIATE_TEST_SUITE_P(, SilenceTest,
                         ::testing::Values(SilenceCase{"SilentSocket", Silence::Socket},
                                           SilenceCase{"StoppedBus", Silence::Bus},
                                           SilenceCase{"ServiceNeverAnswers", Silence::Service}),
                         nameOfTableCase<SilenceCase>);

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
    // The program's call was told that there is no such service; the connection stays.
    EXPECT_TRUE(waitUntil([&] { return notifier().idle(); }));
    EXPECT_TRUE(sessionBus().connected());
    EXPECT_TRUE(watcher.clientsGone().empty());
}

struct NoBusCase {
    const char* name;
    std::optional<std::string> address; // DBUS_SESSION_BUS_ADDRESS
};

void PrintTo(const NoBusCase& c, std::ostream* out) {
    *out << c.name;
}

class NoBusTest : public RunNotificationTest, public ::testing::WithParamInterface<NoBusCase> {};

// Neither the notification nor the download's progress for the task bar finds a bus; nothing is
// printed (the fixture fails a test on any GLib warning).
TEST_P(NoBusTest, RunEndsAsEver) {
    // A runtime folder without a bus socket in it.
    SessionEnvironment session(GetParam().address, scratch_.path());
    focus_.takeFrom(window());
    run("printf '[ 50%%]  ..\\n'; echo done");
    EXPECT_EQ(memo(), "[ 50%]  ..\ndone\n" + closingLine);
    EXPECT_TRUE(urgent());
    EXPECT_TRUE(waitUntil([&] { return notifier().idle(); }));
    EXPECT_FALSE(sessionBus().connected());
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
