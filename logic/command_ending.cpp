/*
 * Turns a raw wait status into the German line that tells how a command ended, with the signal's
 * number and name when a signal ended it.
 */
#include "logic/command_ending.h"

#include <csignal>
#include <cstring>
#include <sys/wait.h>

namespace logic {

std::string signalName(int signal) {
    if (const char* name = sigabbrev_np(signal)) {
        return std::string("SIG") + name;
    }
    // The real-time signals have no names of their own; shells count them from both ends.
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        const int fromMin = signal - SIGRTMIN, fromMax = SIGRTMAX - signal;
        if (fromMin == 0) {
            return "SIGRTMIN";
        }
        if (fromMax == 0) {
            return "SIGRTMAX";
        }
        // The nearer end wins, and a tie counts from the bottom: with a range of 34 to 64, signal
        // 37 is SIGRTMIN+3, 62 is SIGRTMAX-2 and 49 is SIGRTMIN+15.
        return fromMin <= fromMax ? "SIGRTMIN+" + std::to_string(fromMin)
                                  : "SIGRTMAX-" + std::to_string(fromMax);
    }
    return "SIG" + std::to_string(signal);
}

std::string commandEndingLine(std::optional<int> waitStatus) {
    if (!waitStatus) {
        return {};
    }
    const int status = *waitStatus;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        return "Befehl beendet mit Exit-Status " + std::to_string(WEXITSTATUS(status)) + ".";
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "Befehl beendet durch Signal " + std::to_string(signal) + " (" + signalName(signal) +
               ").";
    }
    // Exit status 0 ends up here, as does a status that is neither an exit nor a death by signal.
    return {};
}

} // namespace logic
