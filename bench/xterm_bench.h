#pragma once

// What a terminal costs that shows a command: the yardstick for watching a download.

#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// xterm warned that it cannot load a font; what it says is the message.
struct XtermWithoutFonts : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// CPU seconds that xterm's own process spends from the start of the command it runs (`xterm -e
// command...`) to its own end; the command's CPU time is not counted. xterm's warnings go to
// the file errorLog. Throws XtermWithoutFonts when xterm warns that it cannot load a font: it then
// draws with less than its fonts, and its figure would say nothing.
double xtermCpuSeconds(const std::vector<std::string>& command, const std::string& errorLog,
                       double timeoutSeconds = 120);

// The command line's own seconds while xterm shows its output (`xterm -e /bin/bash -c ...`,
// timed by the shell as timedCommand does): a terminal takes output as the command writes it,
// so this is the time xterm takes to show all of it. Throws as above.
double xtermCommandSeconds(const std::string& commandLine, const std::string& stampFile,
                           const std::string& errorLog, double timeoutSeconds = 120);

} // namespace bench
