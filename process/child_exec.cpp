#include "process/child_exec.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace process {
namespace {

// The C library keeps a few real-time signals for itself and refuses to touch them, yet an
// ancestor of ours may have left them ignored, and ignored signals survive exec. The kernel's
// own call resets them (the layout below is the kernel's, not the C library's).
void resetReservedSignal(int signal) noexcept {
#if defined(__linux__) && !defined(__mips__) && !defined(__alpha__)
    struct {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        unsigned long mask;
    } byDefault{SIG_DFL, 0, nullptr, 0};
    syscall(SYS_rt_sigaction, signal, &byDefault, nullptr, sizeof byDefault.mask);
#else
    (void)signal;
#endif
}

// Ignored signals survive exec; a GTK program ignores SIGPIPE, and a shell pipeline such as
// `yes | head -1` would then print "Broken pipe" instead of ending quietly.
void resetSignals() noexcept {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        // SIGKILL and SIGSTOP refuse this and are never ignored anyway.
        if (sigaction(signal, &byDefault, nullptr) != 0 && errno == EINVAL && signal != SIGKILL &&
            signal != SIGSTOP) {
            resetReservedSignal(signal);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// A source may itself sit on 0, 1 or 2 when the program was started with one of them closed.
// Moving such sources above 2 first keeps one dup2 from overwriting a source still to be used,
// and dup2 onto a different number is what clears close-on-exec on the target. Only those are
// moved: the child may have no descriptor to spare when the program is near its limit.
bool connectStreams(const ExecPlan& plan) noexcept {
    int sources[3] = {plan.input, plan.output, plan.error};
    for (int& source : sources) {
        if (source <= 2) {
            source = fcntl(source, F_DUPFD, 3);
            if (source < 0) {
                return false;
            }
        }
    }
    for (int target = 0; target < 3; ++target) {
        if (dup2(sources[target], target) != target) {
            return false;
        }
    }
    return true;
}

// Descriptors the program inherited without close-on-exec would otherwise reach the command. The
// report pipe stays until the exec closes it.
void closeFrom3Except(int kept, int highestFd) noexcept {
    const auto first = static_cast<unsigned>(kept + 1);
    if ((kept == 3 || close_range(3, static_cast<unsigned>(kept - 1), 0) == 0) &&
        close_range(first, ~0U, 0) == 0) {
        return;
    }
    for (int fd = 3; fd <= highestFd; ++fd) {
        if (fd != kept) {
            close(fd);
        }
    }
}

// Tells the parent why the child cannot run the program, and ends the child.
[[noreturn]] void fail(int report) noexcept {
    const int error = errno;
    ssize_t written = -1;
    do {
        written = write(report, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
    _exit(127);
}

} // namespace

void execChild(const ExecPlan& plan) noexcept {
    resetSignals();
    // A session of its own, and with it a group of its own: a command's `kill 0` or
    // `trap 'kill 0' EXIT` then reaches only the command and what it started, never the program
    // or whatever started the program. It has no controlling terminal either, so a command that
    // opens /dev/tty (sudo, a password prompt) fails at once instead of being stopped for good
    // by SIGTTIN as a background group of the terminal the program was started from.
    if (setsid() < 0 || !connectStreams(plan)) {
        fail(plan.report);
    }
    closeFrom3Except(plan.report, plan.highestFd);
    execve(plan.path, plan.argv, environ);
    fail(plan.report);
}

} // namespace process
