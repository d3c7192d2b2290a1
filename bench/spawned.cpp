/*
 * Starts programs with posix_spawnp and measures them through /proc. A Spawned holds its child
 * unreaped until its destructor, because the /proc entries and the pid last only that long.
 * Whoever wants the final CPU time therefore calls waitForEnd, then cpuSecondsOfProcess, while the
 * Spawned still lives. Peak memory has to be read earlier, while the program runs.
 */
#include "bench/spawned.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

std::string procFile(pid_t pid, const std::string& name) {
    return "/proc/" + std::to_string(pid) + "/" + name;
}

// GTK ignores SIGPIPE in this process; a program we start must get the usual default back.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        // Without this flag the signal set above would be ignored.
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// The fields of /proc/PID/stat after the command name, which may itself hold spaces.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream file(procFile(pid, "stat"));
    std::string line;
    std::getline(file, line);
    std::vector<std::string> fields;
    const auto afterName = line.rfind(')');
    if (afterName == std::string::npos) {
        return fields;
    }
    std::string field;
    // Skips the bracket and the blank after it: "7 (a b) S 1" gives "S", "1", so fields[0] is
    // field 3 of stat. Running up to line.size() itself pushes the last field, which no blank
    // follows.
    for (std::size_t i = afterName + 2; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += line[i];
        }
    }
    return fields;
}

// Where the program's standard output and error go.
class FileActions {
  public:
    explicit FileActions(const Redirects& redirects) {
        posix_spawn_file_actions_init(&actions_);
        // An existing file is emptied first. A stream without a redirect gets no action and stays
        // inherited.
        constexpr int flags = O_WRONLY | O_CREAT | O_TRUNC;
        if (redirects.output) {
            posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, redirects.output->c_str(),
                                             flags, 0644);
        }
        if (redirects.error) {
            posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, redirects.error->c_str(),
                                             flags, 0644);
        }
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

double cpuSecondsFromStat(pid_t pid) {
    // utime and stime, fields 14 and 15 of stat, the 12th and 13th after the name.
    const std::vector<std::string> fields = statFields(pid);
    if (fields.size() < 13) {
        throw std::runtime_error("no CPU times in /proc for process " + std::to_string(pid));
    }
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    // The kernel counts in clock ticks: 250 + 50 ticks at 100 per second make 3 seconds.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

Spawned::Spawned(const std::vector<std::string>& argv, const Redirects& redirects) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // The pointers borrow the strings of argv, which outlive the call; the cast only satisfies
        // the signature.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    SpawnAttributes attributes;
    FileActions actions(redirects);
    // posix_spawnp returns its error instead of setting errno. A throw here means the destructor
    // never runs, so it never waits for a pid that was not started.
    if (const int error =
            posix_spawnp(&pid_, args[0], actions.get(), attributes.get(), args.data(), environ);
        error != 0) {
        throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(error));
    }
}

Spawned::~Spawned() {
    if (!ended()) {
        kill(pid_, SIGTERM);
    }
    // Blocks until the program is gone and reaps it; a signal that interrupts the wait just starts
    // it again.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool Spawned::ended() const {
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 when the child still runs, leaving si_pid at zero, so
    // the pid decides. WNOWAIT keeps the child unreaped.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
}

void Spawned::waitForEnd(double boundSeconds, const std::string& what) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    // The end is checked before the deadline, so a program that has already ended never throws,
    // even with a bound of 0.
    while (!ended()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error(what + " did not end in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

double cpuSecondsOfProcess(pid_t pid) {
    std::ifstream file(procFile(pid, "schedstat"));
    double nanoseconds = 0;
    // The first number is the time spent on the CPU in nanoseconds; when it cannot be read, the
    // coarser ticks of stat serve.
    if (file >> nanoseconds) {
        return nanoseconds * 1e-9;
    }
    return cpuSecondsFromStat(pid);
}

bool hasChild(pid_t pid) {
    std::ifstream file(procFile(pid, "task/" + std::to_string(pid) + "/children"));
    pid_t child = 0;
    // The file lists child pids; when it is empty or cannot be opened, the read fails and the
    // answer is false.
    return static_cast<bool>(file >> child);
}

std::optional<double> peakMegabytesOfProcess(pid_t pid) {
    std::ifstream file(procFile(pid, "status"));
    std::string line;
    while (std::getline(file, line)) {
        // "VmHWM:     23456 kB"; a process that has ended has no such line any more.
        if (line.starts_with("VmHWM:")) {
            // stod skips the leading blanks and stops at " kB": 23456 becomes about 22.9.
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return std::nullopt;
}

} // namespace bench
