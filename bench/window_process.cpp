#include "bench/window_process.h"

#include "bench/clocks.h"
#include "bench/key_typer.h"
#include "bench/spawned.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <random>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // the bench has gone; nobody is left to tell
        }
        done += static_cast<std::size_t>(written);
    }
}

// The window process: shows the window, runs the measure, reports, and ends without
// returning into the bench's own code.
[[noreturn]] void beWindowProcess(int fd, const std::string& downloadFolder,
                                  const WindowMeasure& measure) {
    // A group of its own, so that the bench can end it together with the commands it runs.
    setpgid(0, 0);
    int code = 0;
    try {
        std::string name = "tfd_bench";
        char* args[] = {name.data(), nullptr};
        int argc = 1;
        char** argv = args;
        MainWindowBench window(argc, argv, downloadFolder);
        Report report(fd);
        report("window", static_cast<double>(window.windowId()));
        measure(window, report);
        report("peak", peakResidentMegabytes());
    } catch (const std::exception& failure) {
        writeAll(fd, std::string("error ") + failure.what() + "\n");
        code = 1;
    }
    _exit(code);
}

// Ends the window process with everything it started, unless it has been reaped already.
class WindowProcess {
  public:
    explicit WindowProcess(pid_t pid) : pid_(pid) {
        // Also here: the bench may kill the group before the child has made it.
        setpgid(pid_, pid_);
    }
    ~WindowProcess() {
        if (!reaped_) {
            kill(-pid_, SIGKILL);
            reap();
        }
    }
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    pid_t pid() const { return pid_; }
    void killAll() { kill(-pid_, SIGKILL); }
    int reap() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }

  private:
    pid_t pid_;
    bool reaped_ = false;
};

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

// Lines "NAME VALUE" as the window process writes them, in pieces.
class ReportReader {
  public:
    // Reads what is there; false at the end of the reports.
    template <class Each> bool read(int fd, Each each) {
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            return errno == EINTR || errno == EAGAIN;
        }
        if (count == 0) {
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(count));
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            const auto space = line.find(' ');
            each(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
        }
        return true;
    }

  private:
    std::string pending_;
};

// Types into the window while its run goes on: one key press at a time, the next one a short
// while after the last has shown, so that the presses fall at every point of a frame.
class Typist {
  public:
    void heard(const std::string& name, double value, double now, IsolatedRun& run) {
        if (name == "window") {
            window_ = static_cast<unsigned long>(value);
        } else if (name == "typing") {
            typing_ = true;
            nextAt_ = now + 0.01;
        } else if (name == "typed") {
            typing_ = false;
        } else if (name == "shown" && sentAt_) {
            run.keyLatencies.push_back(value - *sentAt_);
            sentAt_.reset();
            nextAt_ = now + pause_(random_);
        }
    }
    void tick(double now) {
        if (!typing_ || sentAt_ || now < nextAt_) {
            return;
        }
        if (!typer_) {
            typer_.emplace();
        }
        typer_->type(window_);
        sentAt_ = monotonicSeconds();
    }
    std::optional<double> waiting(double now) const {
        return sentAt_ ? std::optional<double>(now - *sentAt_) : std::nullopt;
    }
    // Seconds until the next press is due, at most `longest`. The watch wakes for the press
    // then: on its own 10 ms beat alone, the presses fell at one point of the window's frames.
    double untilNext(double now, double longest) const {
        if (!typing_ || sentAt_) {
            return longest;
        }
        return std::clamp(nextAt_ - now, 0.0, longest);
    }

  private:
    std::optional<KeyTyper> typer_;
    unsigned long window_ = 0;
    bool typing_ = false;
    std::optional<double> sentAt_;
    double nextAt_ = 0;
    // Each run draws other pauses, so that rounds of the same run add presses at other points.
    static inline unsigned runs_ = 0;
    std::mt19937 random_{7 + runs_++};
    std::uniform_real_distribution<double> pause_{0.02, 0.08};
};

// Watches one window process until it ends or one of its bounds is reached.
class Watch {
  public:
    Watch(const Bounds& bounds, IsolatedRun& run)
        : run_(run), bounds_(bounds), deadline_(monotonicSeconds() + bounds.seconds) {}

    // False when the process has ended or must be cut off.
    bool step(const WindowProcess& process, int fd) {
        const double now = monotonicSeconds();
        if (now >= nextSample_) {
            if (const auto peak = peakMegabytesOfProcess(process.pid())) {
                run_.peakMegabytes = std::max(run_.peakMegabytes, *peak);
            }
            nextSample_ = now + 0.1;
        }
        if (now > deadline_ || run_.peakMegabytes > bounds_.megabytes) {
            run_.cut = true;
            run_.cutAt = now;
            run_.cutAtRealtime = realtimeSeconds();
            return false;
        }
        typist_.tick(now);
        pollfd reports{fd, POLLIN, 0};
        const double wait = typist_.untilNext(monotonicSeconds(), 0.01);
        const timespec timeout{0, static_cast<long>(wait * 1e9)};
        if (ppoll(&reports, 1, &timeout, nullptr) <= 0) {
            return true;
        }
        return reader_.read(
            fd, [&](const std::string& name, const std::string& value) { heard(name, value); });
    }
    std::optional<double> keyWaiting() const { return typist_.waiting(monotonicSeconds()); }
    const std::string& failure() const { return failure_; }

  private:
    void heard(const std::string& name, const std::string& value) {
        if (name == "error") {
            failure_ = value;
            return;
        }
        const double number = std::strtod(value.c_str(), nullptr);
        if (name == "peak") {
            run_.peakMegabytes = std::max(run_.peakMegabytes, number);
        }
        run_.reports[name].push_back(number);
        typist_.heard(name, number, monotonicSeconds(), run_);
    }

    IsolatedRun& run_;
    Bounds bounds_;
    double deadline_;
    double nextSample_ = 0;
    Typist typist_;
    ReportReader reader_;
    std::string failure_;
};

} // namespace

void Report::operator()(const std::string& name, double value) {
    std::array<char, 64> number{};
    std::snprintf(number.data(), number.size(), "%.9f", value);
    writeAll(fd_, name + " " + number.data() + "\n");
}

void runTypedInto(MainWindowBench& window, Report& report, const std::string& commandLine) {
    widgets::Edit& field = window.form().EditDownloadUrl;
    window.focus(field);
    const ChangeShownWatcher watcher(field, [&](double shownAt) { report("shown", shownAt); });
    report("typing", monotonicSeconds());
    window.run(commandLine);
    report("typed", monotonicSeconds());
    // A key press already on its way still counts, when it shows.
    const double until = monotonicSeconds() + 0.3;
    while (monotonicSeconds() < until) {
        MainWindowBench::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

double IsolatedRun::first(const std::string& name) const {
    const auto found = reports.find(name);
    if (found == reports.end() || found->second.empty()) {
        throw std::runtime_error("the window process reported no " + name);
    }
    return found->second.front();
}

IsolatedRun inWindowProcess(const std::string& downloadFolder, const Bounds& bounds,
                            const WindowMeasure& measure) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for the window process");
    }
    Descriptor reports(ends[0]), writeEnd(ends[1]);
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork the window process");
    }
    if (pid == 0) {
        reports.close();
        beWindowProcess(writeEnd.get(), downloadFolder, measure);
    }
    WindowProcess process(pid);
    writeEnd.close();
    IsolatedRun run;
    Watch watch(bounds, run);
    while (watch.step(process, reports.get())) {
    }
    if (run.cut) {
        process.killAll();
    }
    const int status = process.reap();
    run.keyWaiting = watch.keyWaiting();
    if (!watch.failure().empty()) {
        throw std::runtime_error(watch.failure());
    }
    if (!run.cut && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        throw std::runtime_error("the window process ended abnormally");
    }
    return run;
}

namespace {

bool typedInto(const IsolatedRun& run) {
    return !run.keyLatencies.empty() || run.keyWaiting;
}

} // namespace

std::string keyFailure(const IsolatedRun& run) {
    return typedInto(run) ? "" : "the run was over before a key press was typed";
}

Measured worstKeyLatency(const IsolatedRun& run) {
    if (!typedInto(run)) {
        return failed();
    }
    const double worst = run.keyLatencies.empty()
                             ? 0
                             : *std::max_element(run.keyLatencies.begin(), run.keyLatencies.end());
    if (run.keyWaiting && *run.keyWaiting >= worst) {
        return above(*run.keyWaiting);
    }
    return exact(worst);
}

Measured medianKeyLatency(const IsolatedRun& run) {
    if (!typedInto(run)) {
        return failed();
    }
    std::vector<double> latencies = run.keyLatencies;
    if (run.keyWaiting) {
        latencies.push_back(*run.keyWaiting);
    }
    const double middle = median(latencies);
    // A press still waiting counts as at least as slow as it had waited.
    return run.keyWaiting && *run.keyWaiting <= middle ? above(middle) : exact(middle);
}

} // namespace bench
