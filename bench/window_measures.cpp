/*
 * Times how the main window shows the output of real commands, and what that costs. Functions that
 * take a MainWindowBench work inside the window's process, where an insert watcher notes when text
 * goes in; the others start such a process or read its reports, and turn them into exact values
 * or, after a cut, into bounds. The closing line in the text area marks the end of a run's output.
 * Times set against the shell's stamps use the wall clock, the rest the monotonic clock, and the
 * two must not be mixed in one difference.
 */
#include "bench/window_measures.h"

#include "bench/clocks.h"
#include "bench/command_clock.h"
#include "bench/figures.h"
#include "process/output_timing.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace bench {

namespace {

// Searched for in one inserted piece at a time, so the measures count on it going in whole.
constexpr std::string_view closingLine = "Danke für Ihre Benutzung";

// Complete lines out of text that comes in pieces.
class Lines {
  public:
    // Fed "12\n3", this hands over "12" and keeps "3" until a later piece brings its newline; a
    // last line without one is never handed over. The view points into pending_, so it is good
    // only during the call.
    template <class Each> void feed(std::string_view text, Each each) {
        for (const char c : text) {
            if (c == '\n') {
                each(std::string_view(pending_));
                pending_.clear();
            } else {
                pending_ += c;
            }
        }
    }

  private:
    std::string pending_;
};

// Whole lines, as a frame takes them from a full queue.
std::string pieceOfOutput() {
    std::string piece;
    // The 1 is for the newline, so a line takes 77 bytes. With pieces of 16 KiB, 212 lines make
    // 16,324 bytes, and one more would go past the limit.
    while (piece.size() + dotLine.size() + 1 <= process::output_timing::pieceBytes) {
        piece.append(dotLine).append("\n");
    }
    return piece;
}

double secondsOfOneInsert(widgets::Memo& memo, const std::string& piece) {
    // Events left from earlier work are handled before the clock starts; those that the insert
    // causes are handled before it stops, and so count.
    widgets::Application::processMessages();
    const double start = monotonicSeconds();
    memo.showOutput(logic::AreaEdit::lines(piece));
    memo.followOutput();
    widgets::Application::processMessages();
    return monotonicSeconds() - start;
}

} // namespace

void reportShowing(MainWindowBench& window, Report& report, const std::string& commandLine,
                   bool typedInto) {
    // Not counted by bytes inserted: the line that output is still writing goes in again when
    // it grows, and a long line is cut in lines of the area.
    bool first = true, whole = false;
    const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
        // Taken first, so that neither the search nor the writing of a report adds to it.
        const double now = monotonicSeconds();
        if (first) {
            first = false;
            report("first", now);
            report("firstBytes", static_cast<double>(text.size()));
        } else if (!whole && text.find(closingLine) != std::string_view::npos) {
            whole = true;
            report("whole", now);
        }
    });
    if (typedInto) {
        runTypedInto(window, report, commandLine);
    } else {
        window.run(commandLine);
    }
}

Measured showingRate(const IsolatedRun& run, std::size_t bytes) {
    if (!run.has("first")) {
        return {0, Measured::Cut::Unknown}; // nothing shown before the bound
    }
    const double first = run.first("first");
    // The first piece only starts the clock, so its bytes do not count. With 1,000,000 bytes,
    // 16,000 of them in the first piece at 2 s and the whole at 4 s, the rate is 984,000 / 2 =
    // 492,000 bytes per second.
    const double rest = static_cast<double>(bytes) - run.first("firstBytes");
    if (run.has("whole")) {
        return exact(rest / (run.first("whole") - first));
    }
    if (!run.cut) {
        throw std::runtime_error("the text area got no closing line after " +
                                 std::to_string(bytes) + " bytes of output");
    }
    // The whole would have been there later than the cut.
    return below(rest / (run.cutAt - first));
}

void reportCommandTimes(MainWindowBench& window, Report& report, const std::string& commandLine,
                        const std::string& stampFile) {
    bool closed = false;
    const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
        if (!closed && text.find(closingLine) != std::string_view::npos) {
            closed = true;
            report("closing", realtimeSeconds());
        }
    });
    // On the monotonic clock, because commandInWindow() subtracts it from cutAt when a cut run
    // left no usable stamps.
    report("clicked", monotonicSeconds());
    window.run(timedCommand(commandLine, stampFile));
}

WindowCommand commandInWindow(const std::string& scratch, const std::string& commandLine,
                              double boundSeconds) {
    const std::string stampFile = scratch + "/stamps.txt";
    // Stamps of an earlier run would otherwise be taken for this one's if it is cut before it
    // writes its own.
    std::filesystem::remove(stampFile);
    const IsolatedRun run = inWindowProcess(
        scratch, {.seconds = boundSeconds}, [&](MainWindowBench& window, Report& report) {
            // This runs in the forked window process: a variable set here would not change in the
            // caller, so results go back through the report or the stamp file.
            reportCommandTimes(window, report, commandLine, stampFile);
        });
    const auto times = readCommandTimes(stampFile);
    if (!run.cut) {
        if (!times || !run.has("closing")) {
            throw std::runtime_error("the run left no times: " + commandLine);
        }
        // With a start stamp of 100.0, an end stamp of 102.0 and the closing line at 102.05, the
        // output took 2.05 s to show and the closing line came 0.05 s after the end.
        const double closing = run.first("closing");
        return {exact(times->seconds()), exact(closing - times->start),
                exact(closing - times->end)};
    }
    // Cut off: once the window has gone, the command ends at its next write, and a stamp
    // written after that says nothing.
    if (times && times->end < run.cutAtRealtime) {
        // The command ended before the cut, so its own time is exact; the waits for the closing
        // line are known only to be longer than up to the cut.
        return {exact(times->seconds()), above(run.cutAtRealtime - times->start),
                above(run.cutAtRealtime - times->end)};
    }
    // Without a usable end stamp, the time from click to cut has to bound both spans, and nothing
    // can be said about the wait after the end.
    const Measured bound = above(run.cutAt - run.first("clicked"));
    return {bound, bound, {0, Measured::Cut::Unknown}};
}

Measured secondsToShow(const std::string& scratch, const std::string& commandLine) {
    std::vector<double> seconds;
    for (int round = 0; round < 9; ++round) {
        const WindowCommand run = commandInWindow(scratch, commandLine, 60);
        // One cut run settles the answer: a bound cannot go into a median of exact values, and
        // further rounds could take 60 s each.
        if (run.toClosing.cut != Measured::Cut::No) {
            return run.toClosing;
        }
        seconds.push_back(run.toClosing.value);
    }
    return exact(median(seconds));
}

SilentCosts silentCosts(MainWindowBench& window, double seconds) {
    struct Sample {
        double wall, cpu, sleeps;
    };
    auto sample = [] { return Sample{monotonicSeconds(), cpuSecondsOfSelf(), sleepsOfSelf()}; };
    std::optional<Sample> early, late;
    // Both timers fire from the events handled during the run, which leaves its start and end out:
    // a run of 10 s is sampled at 0.5 s and 9.5 s. The length must be well over 1 s for the late
    // sample to come after the early one.
    const After first(0.5, [&] { early = sample(); });
    const After second(seconds - 0.5, [&] { late = sample(); });
    window.run("sleep " + std::to_string(seconds));
    if (!early || !late) {
        throw std::runtime_error("the silent run handled no timer events");
    }
    const double wall = late->wall - early->wall;
    // The late sample's own timer woke the process once; that wakeup is the bench's.
    return {(late->cpu - early->cpu) / wall, (late->sleeps - early->sleeps - 1) / wall};
}

std::vector<double> writeToTextLatencies(MainWindowBench& window) {
    std::vector<double> latencies;
    Lines lines;
    const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
        // One time for the whole insert: all lines it completes went in together.
        const double now = realtimeSeconds();
        lines.feed(text, [&](std::string_view line) {
            if (const auto stamp = shellSeconds(line)) {
                latencies.push_back(now - *stamp);
            }
        });
    });
    // Pauses of random length, so that the writes fall at every point of a frame.
    window.run("for i in $(seq 40); do echo \"$EPOCHREALTIME\"; "
               "sleep 0.0$((RANDOM % 4 + 2)); done");
    return latencies;
}

std::vector<double> endToClosingLineLatencies(MainWindowBench& window, int runs) {
    std::vector<double> latencies;
    for (int run = 0; run < runs; ++run) {
        // Fresh for each run, so that a closing line is never paired with the write of an earlier
        // run.
        std::optional<double> lastWrite;
        Lines lines;
        const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
            const double now = realtimeSeconds();
            if (text.find(closingLine) != std::string_view::npos && lastWrite) {
                latencies.push_back(now - *lastWrite);
            }
            lines.feed(text, [&](std::string_view line) {
                // The E marks the line with the stamp and is taken off before the number is read.
                if (line.starts_with("E")) {
                    lastWrite = shellSeconds(line.substr(1));
                }
            });
        });
        window.run("sleep 0.0$((RANDOM % 4 + 2)); echo \"E$EPOCHREALTIME\"");
    }
    return latencies;
}

InsertCost pieceInsertCost(MainWindowBench& window) {
    constexpr int samples = 31;
    constexpr std::size_t fiveMegabytes = 5 * 1024 * 1024;
    widgets::Memo& memo = window.form().MemoAnleitung;
    memo.setColors({0, 0, 0}, {0, 255, 0});
    const std::string piece = pieceOfOutput();
    std::vector<double> empty, full;
    for (int sample = 0; sample < samples; ++sample) {
        // Every sample starts from an empty area, and the events of the clearing are handled
        // before the insert is timed.
        memo.setText("");
        widgets::Application::processMessages();
        empty.push_back(secondsOfOneInsert(memo, piece));
    }
    InsertCost cost;
    memo.setText("");
    // As a run shows it: piece by piece, events handled after each.
    for (std::size_t shown = 0; shown < fiveMegabytes; shown += piece.size()) {
        memo.showOutput(logic::AreaEdit::lines(piece));
        memo.followOutput();
        widgets::Application::processMessages();
    }
    for (int sample = 0; sample < samples; ++sample) {
        // The area is not cleared between these samples, so each piece joins the text already
        // there.
        full.push_back(secondsOfOneInsert(memo, piece));
    }
    // Medians keep a few slow inserts from moving the result.
    cost.emptySeconds = median(empty);
    cost.fullSeconds = median(full);
    return cost;
}

double cpuSecondsOfRun(MainWindowBench& window, const std::string& commandLine) {
    // Work still pending at this point is charged to the run, so a caller that has just changed
    // the window should settle it first.
    const double before = cpuSecondsOfSelf();
    window.run(commandLine);
    // What GTK left for its idle time belongs to the run too.
    MainWindowBench::settle();
    return cpuSecondsOfSelf() - before;
}

} // namespace bench
