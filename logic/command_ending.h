#pragma once

#include <optional>
#include <string>

namespace logic {

// The line a run adds about how its command ended, from the raw wait status: empty for exit
// status 0 and when the status is not known, else "Befehl beendet mit Exit-Status N." or
// "Befehl beendet durch Signal N (SIGNAME).".
std::string commandEndingLine(std::optional<int> waitStatus);

// The usual name of a signal: "SIGTERM", "SIGRTMIN+3"; "SIG" and the number when it has none.
std::string signalName(int signal);

} // namespace logic
