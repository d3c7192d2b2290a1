// The yardstick for a silent run: a loop that polls a silent child as a window polled it before
// it waited on events. Starts `/bin/bash -c "sleep SECONDS"` with its output on a pipe; then,
// until the child has ended, each pass asks waitpid (WNOHANG) whether it still runs, asks
// FIONREAD how much it wrote (and would read that), and sleeps 10 ms. Prints the share of one
// core it used and its wakeups a second (the sleeps it ended), from 0.5 s after the start to
// 0.5 s before the child's end, as the window's figures are taken.
//
// bench_bare_loop [SECONDS]   (default 3)

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

rusage usageOfSelf() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double cpuSeconds() {
    const rusage usage = usageOfSelf();
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double sleeps() {
    return static_cast<double>(usageOfSelf().ru_nvcsw);
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The silent child, its standard output on the pipe.
pid_t startSilentChild(double duration, int pipeEnds[2]) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string bash = "/bin/bash", option = "-c", command = "sleep " + std::to_string(duration);
    std::array<char*, 4> args{bash.data(), option.data(), command.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, bash.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

} // namespace

int main(int argc, char** argv) {
    const double duration = argc > 1 ? std::atof(argv[1]) : 3;
    int ends[2];
    if (duration < 1.5 || pipe(ends) != 0) {
        std::fprintf(stderr, "bench_bare_loop: needs a duration of at least 1.5 s and a pipe\n");
        return 1;
    }
    const pid_t child = startSilentChild(duration, ends);
    close(ends[1]);
    if (child < 0) {
        std::fprintf(stderr, "bench_bare_loop: cannot start /bin/bash\n");
        return 1;
    }
    struct Sample {
        double wall, cpu, sleeps;
    };
    std::optional<Sample> early, late;
    const double start = monotonicSeconds();
    std::array<char, 2048> buffer{};
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        int waiting = 0;
        if (ioctl(ends[0], FIONREAD, &waiting) == 0 && waiting > 0) {
            (void)!read(ends[0], buffer.data(), buffer.size());
        }
        const double now = monotonicSeconds();
        if (!early && now >= start + 0.5) {
            early = Sample{now, cpuSeconds(), sleeps()};
        }
        if (!late && now >= start + duration - 0.5) {
            late = Sample{now, cpuSeconds(), sleeps()};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!early || !late) {
        std::fprintf(stderr, "bench_bare_loop: the child ended too early\n");
        return 1;
    }
    const double wall = late->wall - early->wall;
    std::printf("%.9f %.3f\n", (late->cpu - early->cpu) / wall,
                (late->sleeps - early->sleeps) / wall);
    return 0;
}
