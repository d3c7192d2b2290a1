#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace widgets {

class SessionBus;

// The program's entry on the desktop's task bar or dock, as far as it shows one task's progress:
// the launcher entry signals (com.canonical.Unity.LauncherEntry) that KDE Plasma, Ubuntu's dock,
// Dash to Dock and Plank read. Each object is an entry of its own, for one task. A value goes out
// only when it differs from the last one sent, and at most once an interval; one held back goes
// when its time comes, so the last is never lost. Without a session bus nothing happens.
class LauncherEntry {
  public:
    // For the current application, known to the desktop by its title's desktop file.
    LauncherEntry();
    // For the desktop file `desktopFile` ("name.desktop"), on `bus`, sending at most once an
    // `interval`.
    LauncherEntry(SessionBus& bus, const std::string& desktopFile,
                  std::chrono::milliseconds interval);
    // Hides the progress, if it shows.
    ~LauncherEntry();
    LauncherEntry(const LauncherEntry&) = delete;
    LauncherEntry& operator=(const LauncherEntry&) = delete;

    // Shows the progress, from 0 to 1.
    void show(double progress);
    // Takes the progress away at once, if it was shown, after the value held back, if any.
    void hide();

  private:
    struct State;
    std::shared_ptr<State> state_; // waited for by the session bus while it connects
};

} // namespace widgets
