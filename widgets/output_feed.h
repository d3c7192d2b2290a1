#pragma once

#include "logic/output_queue.h"
#include "logic/utf8_stream.h"
#include "process/loop_source.h"
#include "process/output_sink.h"
#include "process/output_timing.h"
#include "widgets/memo.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace widgets {

// One run's output on its way into a text area: taken as it is read, queued, and shown in
// frames, as the display policy in process/output_timing.h says. What waits meanwhile shares
// the area's scrollback, and the area's oldest lines go first, so that what is kept is the
// newest lines without a hole.
//
// Runs nest: while a feed is made for the same area inside another's run, the outer one goes
// on queueing but shows nothing until the inner one is gone, so that its output follows the
// inner run's complete.
class OutputFeed final : public process::OutputSink {
  public:
    // `wideLineEvery` stands in for wideLineInterval where a test needs it longer.
    explicit OutputFeed(Memo& memo, std::chrono::milliseconds wideLineEvery =
                                        process::output_timing::wideLineInterval);
    ~OutputFeed();
    OutputFeed(const OutputFeed&) = delete;
    OutputFeed& operator=(const OutputFeed&) = delete;

    // Bytes as the command wrote them, cut anywhere.
    void feed(std::string_view bytes) override;
    // The command's output has ended: what is held back of a cut character is shown as U+FFFD.
    void finish() override;
    // Everything fed so far is in the area.
    bool shown() const { return queue_.empty(); }
    // While held, the area takes nothing, as from a window far slower than the output: what
    // comes meanwhile waits, within the scrollback. Only tests hold it: a window slower than
    // its output is what they cannot make by loading the machine.
    void holdBack(bool held);

  private:
    static int onFrame(void* feed);
    void arm();
    void showFrame();
    bool innermost() const;
    void keepWithinScrollback();

    Memo& memo_;
    logic::Utf8Stream text_; // the area takes only valid UTF-8
    logic::OutputQueue queue_;
    std::chrono::milliseconds wideLineEvery_;
    bool held_ = false;
    bool finished_ = false; // no more output comes: a wide current line shows at the next frame
    std::size_t droppedBefore_ = 0; // lines the queue had let go when the area last took some
    process::LoopSource frame_;
    std::chrono::steady_clock::time_point lastFrame_{};
    // The last showing of a wide current line; none yet, so that the first one is due at once.
    std::optional<std::chrono::steady_clock::time_point> lastWideLine_;
};

} // namespace widgets
