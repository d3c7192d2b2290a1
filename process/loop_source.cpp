#include "process/loop_source.h"

namespace process {

void LoopSource::Detach::operator()(GSource* source) const {
    g_source_destroy(source);
    g_source_unref(source);
}

LoopSource::LoopSource(GSource* made, int priority, GSourceFunc callback, void* data)
    : source_(made) {
    g_source_set_priority(made, priority);
    g_source_set_callback(made, callback, data, nullptr);
    g_source_attach(made, nullptr);
}

LoopSource LoopSource::timeout(std::chrono::milliseconds after, int priority, GSourceFunc callback,
                               void* data) {
    return {g_timeout_source_new(static_cast<guint>(after.count())), priority, callback, data};
}

LoopSource LoopSource::watch(int fd, GIOCondition conditions, int priority,
                             GUnixFDSourceFunc callback, void* data) {
    // GLib hands an fd source's callback its own signature through the generic pointer type.
    return {g_unix_fd_source_new(fd, conditions), priority,
            reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(callback)), data};
}

} // namespace process
