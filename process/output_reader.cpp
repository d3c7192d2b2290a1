#include "process/output_reader.h"

#include <glib-unix.h>
#include <glib.h>
#include <memory>
#include <vector>

namespace process {

namespace {

GSource* attach(GSource* source, int priority, GSourceFunc callback, void* data) {
    g_source_set_priority(source, priority);
    g_source_set_callback(source, callback, data, nullptr);
    g_source_attach(source, nullptr);
    return source;
}

GSource* watch(int fd, GIOCondition condition, int priority, GUnixFDSourceFunc callback,
               void* data) {
    return attach(g_unix_fd_source_new(fd, condition), priority,
                  reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(callback)), data);
}

GSource* timeout(std::chrono::milliseconds after, int priority, GSourceFunc callback, void* data) {
    return attach(g_timeout_source_new(static_cast<guint>(after.count())), priority, callback,
                  data);
}

void drop(GSource*& source) {
    if (source) {
        g_source_destroy(source);
        g_source_unref(source);
        source = nullptr;
    }
}

} // namespace

OutputReader::OutputReader(ChildProcess& child, int priority, Sink sink,
                           std::function<void()> changed)
    : child_(child), priority_(priority), sink_(std::move(sink)), changed_(std::move(changed)),
      gathers_(child.pipeCapacity() >= gatherRoom) {
    watchOutput();
    if (child.endFd() >= 0) {
        end_ = watch(child.endFd(), G_IO_IN, priority, &OutputReader::onEnd, this);
    } else {
        // Without a descriptor for the child's end, its end is looked for now and then.
        end_ = timeout(std::chrono::milliseconds(100), priority, &OutputReader::onTimer, this);
    }
}

OutputReader::~OutputReader() {
    for (GSource** source : {&output_, &end_, &quiet_, &longest_, &resume_}) {
        drop(*source);
    }
}

gboolean OutputReader::onOutput(gint, GIOCondition, gpointer reader) {
    static_cast<OutputReader*>(reader)->readWhatWaits();
    return G_SOURCE_CONTINUE; // readWhatWaits drops the source itself when it is done with it
}

gboolean OutputReader::onEnd(gint, GIOCondition, gpointer reader) {
    auto* self = static_cast<OutputReader*>(reader);
    if (!self->child_.running()) {
        self->childEnded();
    }
    return G_SOURCE_CONTINUE;
}

// The timeouts: the end looked for without a descriptor, the quiet and the longest wait.
gboolean OutputReader::onTimer(gpointer reader) {
    auto* self = static_cast<OutputReader*>(reader);
    if (!self->ended_) {
        if (!self->child_.running()) {
            self->childEnded();
        }
        return G_SOURCE_CONTINUE;
    }
    self->finish();
    return G_SOURCE_CONTINUE;
}

void OutputReader::readWhatWaits() {
    thread_local std::vector<char> buffer(readSize);
    for (int reads = 0; reads < readsPerWake && !done_; ++reads) {
        // The end counts from when the child ended, not from when its watch is next handled:
        // what a flood in the background writes meanwhile is not the child's own.
        if (!ended_ && !child_.running()) {
            childEnded();
        }
        const int wanted =
            ended_ ? static_cast<int>(std::min<std::size_t>(left_, readSize)) : readSize;
        if (wanted == 0) {
            finish();
            return;
        }
        const ChildProcess::Read read = child_.readAvailable(buffer.data(), wanted);
        if (read.kind == ChildProcess::Read::Kind::Nothing) {
            return;
        }
        if (read.kind == ChildProcess::Read::Kind::Ended) {
            pipeEnded_ = true;
            drop(output_);
            if (ended_) {
                finish();
            }
            return;
        }
        if (ended_) {
            left_ -= static_cast<std::size_t>(read.count);
            armQuiet();
        }
        // The sink may run a loop of its own, which reads other children meanwhile.
        sink_({buffer.data(), static_cast<std::size_t>(read.count)});
        if (reads == 0 && read.count < trickleBytes && gathers_ && !ended_ && !done_ && output_) {
            pause();
            return;
        }
    }
}

void OutputReader::watchOutput() {
    output_ = watch(child_.outputFd(), GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), priority_,
                    &OutputReader::onOutput, this);
}

void OutputReader::pause() {
    drop(output_);
    resume_ = timeout(trickleWait, priority_, &OutputReader::onResume, this);
}

void OutputReader::resume() {
    if (resume_) {
        drop(resume_);
        watchOutput();
    }
}

gboolean OutputReader::onResume(gpointer reader) {
    auto* self = static_cast<OutputReader*>(reader);
    self->resume();
    self->readWhatWaits();
    return G_SOURCE_CONTINUE; // resume() has dropped the source
}

void OutputReader::childEnded() {
    ended_ = true;
    drop(end_);
    resume();
    if (pipeEnded_) {
        finish();
        return;
    }
    left_ = child_.pipeCapacity() + readSize;
    armQuiet();
    longest_ = timeout(longest, priority_, &OutputReader::onTimer, this);
}

void OutputReader::armQuiet() {
    drop(quiet_);
    quiet_ = timeout(quiet, priority_, &OutputReader::onTimer, this);
}

void OutputReader::finish() {
    if (done_) {
        return;
    }
    done_ = true;
    for (GSource** source : {&output_, &end_, &quiet_, &longest_, &resume_}) {
        drop(*source);
    }
    changed_();
}

} // namespace process
