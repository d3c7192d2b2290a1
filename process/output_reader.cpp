#include "process/output_reader.h"

#include <algorithm>
#include <vector>

namespace process {

using namespace output_timing;

namespace {

OutputReader& reader(gpointer data) {
    return *static_cast<OutputReader*>(data);
}

} // namespace

OutputReader::OutputReader(ChildProcess& child, int priority,
                           std::vector<std::reference_wrapper<OutputSink>> sinks)
    : child_(child), priority_(priority), canGather_(child.pipeCapacity() >= gatherRoom),
      sinks_(std::move(sinks)) {
    watchOutput();
    end_ =
        child.endFd() >= 0
            ? LoopSource::watch(child.endFd(), G_IO_IN, priority, &OutputReader::onEnd, this)
            : LoopSource::timeout(endLookedForEvery, priority, &OutputReader::onEndLookedFor, this);
}

gboolean OutputReader::onOutput(gint, GIOCondition, gpointer self) {
    reader(self).readWhatWaits();
    return G_SOURCE_CONTINUE; // the reader lets go of its sources itself
}

gboolean OutputReader::onEnd(gint, GIOCondition, gpointer self) {
    reader(self).lookForEnd();
    return G_SOURCE_CONTINUE;
}

gboolean OutputReader::onEndLookedFor(gpointer self) {
    reader(self).lookForEnd();
    return G_SOURCE_CONTINUE;
}

gboolean OutputReader::onGathered(gpointer self) {
    reader(self).stopGathering();
    reader(self).readWhatWaits();
    return G_SOURCE_CONTINUE;
}

gboolean OutputReader::onQuiet(gpointer self) {
    reader(self).finish();
    return G_SOURCE_CONTINUE;
}

gboolean OutputReader::onLongest(gpointer self) {
    reader(self).finish();
    return G_SOURCE_CONTINUE;
}

void OutputReader::readWhatWaits() {
    thread_local std::vector<char> buffer(readSize);
    for (int reads = 0; reads < readsPerWake && !done(); ++reads) {
        // The end counts from when the child ended, not from when its watch is next handled:
        // what a flood in the background writes meanwhile is not the child's own.
        if (state_ == State::Reading) {
            lookForEnd();
        }
        const bool draining = state_ == State::Draining;
        const int wanted =
            draining ? static_cast<int>(std::min<std::size_t>(left_, readSize)) : readSize;
        if (wanted == 0) {
            finish();
            return;
        }
        const ChildProcess::Read read = child_.readAvailable(buffer.data(), wanted);
        if (read.kind == ChildProcess::Read::Kind::Nothing) {
            return;
        }
        if (read.kind == ChildProcess::Read::Kind::Ended) {
            output_.reset();
            if (draining) {
                finish();
            }
            return;
        }
        if (draining) {
            left_ -= static_cast<std::size_t>(read.count);
            armQuiet();
        }
        hand({buffer.data(), static_cast<std::size_t>(read.count)});
        if (reads == 0 && read.count < trickleBytes && canGather_ && state_ == State::Reading) {
            gather();
            return;
        }
    }
}

void OutputReader::hand(std::string_view bytes) {
    for (OutputSink& sink : sinks_) {
        sink.feed(bytes);
    }
}

void OutputReader::lookForEnd() {
    if (!child_.running()) {
        childEnded();
    }
}

void OutputReader::watchOutput() {
    output_ = LoopSource::watch(child_.outputFd(), GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                priority_, &OutputReader::onOutput, this);
}

void OutputReader::gather() {
    output_.reset();
    gathered_ = LoopSource::timeout(trickleWait, priority_, &OutputReader::onGathered, this);
    state_ = State::Gathering;
}

void OutputReader::stopGathering() {
    if (state_ == State::Gathering) {
        gathered_.reset();
        watchOutput();
        state_ = State::Reading;
    }
}

void OutputReader::childEnded() {
    stopGathering();
    end_.reset();
    if (!output_) { // every writer has closed the pipe already
        finish();
        return;
    }
    state_ = State::Draining;
    left_ = child_.pipeCapacity() + readSize;
    armQuiet();
    longest_ = LoopSource::timeout(longest, priority_, &OutputReader::onLongest, this);
}

void OutputReader::armQuiet() {
    quiet_ = LoopSource::timeout(quiet, priority_, &OutputReader::onQuiet, this);
}

void OutputReader::finish() {
    if (done()) {
        return;
    }
    state_ = State::Done;
    for (LoopSource* source : {&output_, &end_, &gathered_, &quiet_, &longest_}) {
        source->reset();
    }
    for (OutputSink& sink : sinks_) {
        sink.finish();
    }
}

} // namespace process
