#include "bench/window_measures.h"

#include "bench/clocks.h"
#include "bench/figures.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace bench {

namespace {

constexpr std::size_t chunkSize = 2048;
constexpr std::string_view closingLine = "Danke für Ihre Benutzung";

struct Insert {
    double time;
    std::size_t bytes;
};

// The rate between the first insert after `from` and the last one before `to`, so that the
// start of the child and the final reading after its end stay out.
double steadyRate(const std::vector<Insert>& inserts, double from, double to) {
    std::optional<double> first;
    double last = 0;
    std::size_t bytes = 0;
    for (const Insert& insert : inserts) {
        if (insert.time < from || insert.time > to) {
            continue;
        }
        if (first) {
            bytes += insert.bytes;
        } else {
            first = insert.time;
        }
        last = insert.time;
    }
    if (!first || last <= *first) {
        throw std::runtime_error("too little output reached the text area to tell a rate");
    }
    return static_cast<double>(bytes) / (last - *first);
}

// Complete lines out of text that comes in pieces.
class Lines {
  public:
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

// A shell's $EPOCHREALTIME: whole seconds, the locale's decimal point, microseconds.
std::optional<double> stampSeconds(std::string_view text) {
    const auto point = text.find_first_of(".,");
    if (point == std::string_view::npos || point == 0) {
        return std::nullopt;
    }
    const std::string whole(text.substr(0, point));
    const std::string fraction(text.substr(point + 1));
    return std::strtod(whole.c_str(), nullptr) + std::strtod(("0." + fraction).c_str(), nullptr);
}

std::string chunkOfOutput() {
    std::string chunk;
    while (chunk.size() < chunkSize) {
        chunk.append(dotLine).append("\n");
    }
    chunk.resize(chunkSize);
    return chunk;
}

double secondsOfOneInsert(widgets::Memo& memo, const std::string& chunk) {
    // An interval after the last scroll, so that this insert scrolls to the end at once.
    std::this_thread::sleep_for(widgets::Memo::scrollInterval);
    widgets::Application::processMessages();
    const double start = monotonicSeconds();
    memo.showOutput(chunk, std::nullopt);
    widgets::Application::processMessages();
    return monotonicSeconds() - start;
}

} // namespace

std::string fastOutputCommand(double seconds) {
    return "timeout " + std::to_string(seconds) + " yes '" + std::string(dotLine) + "'";
}

double displayBytesPerSecond(MainWindowBench& window) {
    std::vector<double> rates;
    for (int run = 0; run < 3; ++run) {
        std::vector<Insert> inserts;
        const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
            inserts.push_back({monotonicSeconds(), text.size()});
        });
        const double start = monotonicSeconds();
        window.run(fastOutputCommand(2.5));
        rates.push_back(steadyRate(inserts, start + 0.3, start + 2.3));
    }
    return median(rates);
}

void reportShowing(MainWindowBench& window, Report& report, const std::string& commandLine,
                   std::size_t bytes, bool typedInto) {
    std::size_t shown = 0;
    const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
        if (shown >= bytes) {
            return; // the closing line, after the whole output
        }
        const double now = monotonicSeconds();
        if (shown == 0) {
            report("first", now);
            report("firstBytes", static_cast<double>(text.size()));
        }
        shown += text.size();
        if (shown >= bytes) {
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
    const double rest = static_cast<double>(bytes) - run.first("firstBytes");
    if (run.has("whole")) {
        return exact(rest / (run.first("whole") - first));
    }
    if (!run.cut) {
        throw std::runtime_error("the text area got less than the " + std::to_string(bytes) +
                                 " bytes of the output");
    }
    // The whole would have been there later than the cut.
    return below(rest / (run.cutAt - first));
}

double silentCpuShare(MainWindowBench& window, double seconds) {
    struct Sample {
        double wall, cpu;
    };
    std::optional<Sample> early, late;
    const After first(0.5, [&] { early = Sample{monotonicSeconds(), cpuSecondsOfSelf()}; });
    const After second(seconds - 0.5, [&] {
        late = Sample{monotonicSeconds(), cpuSecondsOfSelf()};
    });
    window.run("sleep " + std::to_string(seconds));
    if (!early || !late) {
        throw std::runtime_error("the silent run handled no timer events");
    }
    return (late->cpu - early->cpu) / (late->wall - early->wall);
}

std::vector<double> writeToTextLatencies(MainWindowBench& window) {
    std::vector<double> latencies;
    Lines lines;
    const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
        const double now = realtimeSeconds();
        lines.feed(text, [&](std::string_view line) {
            if (const auto stamp = stampSeconds(line)) {
                latencies.push_back(now - *stamp);
            }
        });
    });
    // Pauses of random length, so that the writes fall at every point of a polling pass.
    window.run("for i in $(seq 40); do echo \"$EPOCHREALTIME\"; "
               "sleep 0.0$((RANDOM % 4 + 2)); done");
    return latencies;
}

std::vector<double> endToClosingLineLatencies(MainWindowBench& window, int runs) {
    std::vector<double> latencies;
    for (int run = 0; run < runs; ++run) {
        std::optional<double> lastWrite;
        Lines lines;
        const InsertWatcher watcher(window.form().MemoAnleitung, [&](std::string_view text) {
            const double now = realtimeSeconds();
            if (text.find(closingLine) != std::string_view::npos && lastWrite) {
                latencies.push_back(now - *lastWrite);
            }
            lines.feed(text, [&](std::string_view line) {
                if (line.starts_with("E")) {
                    lastWrite = stampSeconds(line.substr(1));
                }
            });
        });
        window.run("sleep 0.0$((RANDOM % 4 + 2)); echo \"E$EPOCHREALTIME\"");
    }
    return latencies;
}

InsertCost chunkInsertCost(MainWindowBench& window) {
    constexpr int samples = 31;
    constexpr std::size_t fiveMegabytes = 5 * 1024 * 1024;
    widgets::Memo& memo = window.form().MemoAnleitung;
    memo.setColors({0, 0, 0}, {0, 255, 0});
    const std::string chunk = chunkOfOutput();
    std::vector<double> empty, full;
    for (int sample = 0; sample < samples; ++sample) {
        memo.setText("");
        widgets::Application::processMessages();
        empty.push_back(secondsOfOneInsert(memo, chunk));
    }
    InsertCost cost;
    memo.setText("");
    // As a run shows it: chunk by chunk, events handled after each.
    for (std::size_t shown = 0; shown < fiveMegabytes; shown += chunk.size()) {
        memo.showOutput(chunk, std::nullopt);
        widgets::Application::processMessages();
    }
    for (int sample = 0; sample < samples; ++sample) {
        full.push_back(secondsOfOneInsert(memo, chunk));
    }
    cost.emptySeconds = median(empty);
    cost.fullSeconds = median(full);
    return cost;
}

double cpuSecondsOfRun(MainWindowBench& window, const std::string& commandLine) {
    const double before = cpuSecondsOfSelf();
    window.run(commandLine);
    // What GTK left for its idle time belongs to the run too.
    MainWindowBench::settle();
    return cpuSecondsOfSelf() - before;
}

} // namespace bench
