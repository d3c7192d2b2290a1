#pragma once

#include <memory>
#include <string_view>

namespace widgets {

class SessionBus;

// What one desktop notification says, in the terms of the freedesktop notification service.
struct DesktopNotification {
    std::string_view application;  // the sender's name, as the desktop lists it
    std::string_view desktopEntry; // the sender's desktop file, without ".desktop"
    std::string_view icon;         // an icon name of the desktop's icon theme
    std::string_view summary;
    std::string_view body;
};

// Hands notifications to the notification service on the session bus, one at a time: while one
// is under way (connecting, or waiting for its answer up to the bus's call timeout), a newer one
// waits, and a newer one still takes its place. Nothing of it blocks, and it ends without a word
// when there is no bus or service, or when that never answers.
class DesktopNotifier {
  public:
    explicit DesktopNotifier(SessionBus& bus);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Sends the notification, or lets it wait for the one under way; the texts are copied.
    void send(const DesktopNotification& notification);
    // Whether no notification is under way or waiting, so that tests can tell when one has ended.
    bool idle() const;

  private:
    struct State;
    std::shared_ptr<State> state_; // a call's answer may come after this has gone
};

} // namespace widgets
