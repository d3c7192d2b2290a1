#pragma once

#include <string_view>

namespace widgets {

// What one desktop notification says, in the terms of the freedesktop notification service.
struct DesktopNotification {
    std::string_view application;  // the sender's name, as the desktop lists it
    std::string_view desktopEntry; // the sender's desktop file, without ".desktop"
    std::string_view icon;         // an icon name of the desktop's icon theme
    std::string_view summary;
    std::string_view body;
};

// Hands the notification to the notification service on the desktop session's bus and returns
// at once; the texts are copied. Connecting, the call and its answer run in the background and
// end without a word when there is no such bus or service, or when it never answers.
void sendDesktopNotification(const DesktopNotification& notification);

} // namespace widgets
