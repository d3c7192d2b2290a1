/*
 * Times a command from inside the shell that runs it: the command line is wrapped between two
 * clock readings, the pair goes to a stamp file, and the file is parsed back into seconds.
 * pipedCommandSeconds goes through all of these steps in turn.
 */
#include "bench/command_clock.h"

#include "bench/clocks.h"
#include "bench/spawned.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace bench {

std::optional<double> shellSeconds(std::string_view text) {
    const auto point = text.find_first_of(".,");
    if (point == std::string_view::npos || point == 0) {
        return std::nullopt;
    }
    // "1700000000,250000" becomes 1700000000 and "0.250000", so a decimal comma from the shell's
    // locale never reaches strtod.
    const std::string whole(text.substr(0, point));
    const std::string fraction(text.substr(point + 1));
    return std::strtod(whole.c_str(), nullptr) + std::strtod(("0." + fraction).c_str(), nullptr);
}

std::string timedCommand(const std::string& commandLine, const std::string& stampFile) {
    // The file names come from the bench's own scratch folder, which has no quote in its name.
    return "tfd_start=$EPOCHREALTIME; { " + commandLine +
           "; }; tfd_end=$EPOCHREALTIME; echo \"$tfd_start $tfd_end\" >'" + stampFile + "'";
}

std::optional<CommandTimes> readCommandTimes(const std::string& stampFile) {
    std::ifstream file(stampFile);
    std::string start, end;
    // Both words must be present: a missing, empty or half-written file gives nullopt.
    if (!(file >> start >> end)) {
        return std::nullopt;
    }
    const auto first = shellSeconds(start), last = shellSeconds(end);
    if (!first || !last) {
        return std::nullopt;
    }
    return CommandTimes{*first, *last};
}

double pipedCommandSeconds(const std::string& commandLine, const std::string& stampFile,
                           double timeoutSeconds) {
    // Stamps left by an earlier run would pass for this run's times if the command ended without
    // writing its own.
    std::filesystem::remove(stampFile);
    {
        const Spawned piped({"/bin/bash", "-c",
                             "{ " + timedCommand(commandLine, stampFile) + "; } | cat >/dev/null"});
        piped.waitForEnd(timeoutSeconds, "the piped command: " + commandLine);
    }
    const auto times = readCommandTimes(stampFile);
    if (!times) {
        throw std::runtime_error("the piped command left no times: " + commandLine);
    }
    return times->seconds();
}

} // namespace bench
