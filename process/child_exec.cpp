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
// Moving all sources above 2 first keeps one dup2 from overwriting a source still to be used,
// and dup2 onto a different number is what clears close-on-exec on the target.
bool connectStreams(const ExecPlan& plan) noexcept {
    const int sources[3] = {plan.input, plan.output, plan.error};
    int moved[3] = {-1, -1, -1};
    for (int target = 0; target < 3; ++target) {
        moved[target] = fcntl(sources[target], F_DUPFD, 3);
        if (moved[target] < 0) {
            return false;
        }
    }
    for (int target = 0; target < 3; ++target) {
        if (dup2(moved[target], target) != target) {
            return false;
        }
    }
    return true;
}

// Descriptors the program inherited without close-on-exec would otherwise reach the command.
void closeFrom3(int highestFd) noexcept {
    if (close_range(3, ~0U, 0) == 0) {
        return;
    }
    for (int fd = 3; fd <= highestFd; ++fd) {
        close(fd);
    }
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
        _exit(127);
    }
    closeFrom3(plan.highestFd);
    execve(plan.path, plan.argv, environ);
    _exit(127);
}

} // namespace process
