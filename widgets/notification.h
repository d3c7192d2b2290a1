#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace widgets {

class SessionBus;

// What one desktop notification says, in the terms of the freedesktop notification service.
struct DesktopNotification {
    std::string_view application;  // the sender's name, as the desktop lists it
    std::string_view desktopEntry; // the sender's desktop file, without ".desktop"
    std::string_view icon;         // an icon name of the desktop's icon theme
    std::string_view category;     // the kind of event, such as "transfer.complete"
    std::string_view summary;
    std::string_view body;
};

// Hands notifications to the notification service on the session bus, one at a time: while one
// is under way (connecting, or waiting for its answer up to the bus's call timeout), a newer one
// waits, and a newer one still takes its place. Nothing of it blocks, and it ends without a word
// when there is no bus or service, or when that never answers.
//
// Each notification offers the default action, which the desktop invokes when the user clicks
// the notification; that may come at any time later, or never.
class DesktopNotifier {
  public:
    // Called with the activation token that the service handed over with the click, empty when
    // it gave none; the token lets the desktop give the window the focus.
    using Activated = std::function<void(const std::string& token)>;

    explicit DesktopNotifier(SessionBus& bus);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Sends the notification, or lets it wait for the one under way; the texts are copied.
    // `activated` is kept while the desktop may still show the notification: until the service
    // closes it, the connection to the bus ends, or many newer ones have been shown.
    void send(const DesktopNotification& notification, Activated activated);
    // Whether no notification is under way or waiting; only tests need it, to tell when a
    // notification that is given up has ended.
    bool idle() const;

  private:
    struct State;
    std::shared_ptr<State> state_; // a call's answer may come after this has gone
};

} // namespace widgets
