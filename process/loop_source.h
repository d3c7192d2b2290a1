#pragma once

#include <chrono>
#include <glib-unix.h>
#include <glib.h>
#include <memory>

namespace process {

// A source on this thread's event loop (GLib's default main context), owned: it is attached when
// made and destroyed and let go when its holder goes or is reset, also from its own callback.
// An empty holder stands for no source.
class LoopSource {
  public:
    LoopSource() = default;

    // Calls `callback` with `data` every `after`, at the loop's `priority`, until a callback
    // returns G_SOURCE_REMOVE or the holder lets go.
    static LoopSource timeout(std::chrono::milliseconds after, int priority, GSourceFunc callback,
                              void* data);
    // Calls `callback` with `data` while `fd` is in one of the `conditions`; `fd` stays the
    // caller's.
    static LoopSource watch(int fd, GIOCondition conditions, int priority,
                            GUnixFDSourceFunc callback, void* data);

    void reset() { source_.reset(); }
    explicit operator bool() const { return source_ != nullptr; }

  private:
    struct Detach {
        void operator()(GSource* source) const;
    };
    LoopSource(GSource* made, int priority, GSourceFunc callback, void* data);

    std::unique_ptr<GSource, Detach> source_;
};

} // namespace process
