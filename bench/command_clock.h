#pragma once

// The time a command takes by its own shell's clock, wherever its output goes: into the main
// window, into xterm, or down a pipe to nobody.

#include <optional>
#include <string>
#include <string_view>

namespace bench {

// A shell's $EPOCHREALTIME: whole seconds, the locale's decimal point, microseconds.
std::optional<double> shellSeconds(std::string_view text);

// The command line run in braces, so that a pipeline counts whole, between two readings of the
// shell's clock; the readings then go to the file, not to the output.
std::string timedCommand(const std::string& commandLine, const std::string& stampFile);

// The command's own start and end, in wall-clock seconds.
struct CommandTimes {
    double start = 0;
    double end = 0;
    double seconds() const { return end - start; }
};

// What a timedCommand wrote; nullopt while it has not ended (or when it never started).
std::optional<CommandTimes> readCommandTimes(const std::string& stampFile);

// The command's own seconds with its output piped to `cat >/dev/null`: the yardstick of a
// reader that keeps up with anything. Throws when it runs past the timeout.
double pipedCommandSeconds(const std::string& commandLine, const std::string& stampFile,
                           double timeoutSeconds = 120);

} // namespace bench
