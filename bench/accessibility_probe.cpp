/*
 * Starts a Python script through env in a D-Bus session of its own, waits for it while its
 * standard output goes to a file in the scratch folder, then sorts that file's lines into lists of
 * numbers by name.
 */
#include "bench/accessibility_probe.h"

#include "bench/spawned.h"

#include <fstream>
#include <sstream>

namespace bench {

std::map<std::string, std::vector<double>>
runAccessibilityProbe(const Setup& setup, const std::string& script,
                      const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const std::string& what) {
    const std::string result = setup.scratch + "/probe-values.txt";
    {
        std::vector<std::string> argv{"env",
                                      "-u",
                                      "NO_AT_BRIDGE",
                                      "GTK_MODULES=gail:atk-bridge",
                                      "TFD_PROGRAM=" + setup.program,
                                      "PYTHONDONTWRITEBYTECODE=1"};
        // env reads NAME=value words up to the first other word, so the caller's settings must
        // stand before dbus-run-session.
        argv.insert(argv.end(), environment.begin(), environment.end());
        for (const char* word :
             {"dbus-run-session", "--", "/usr/bin/python3", "-W", "ignore::DeprecationWarning"}) {
            argv.emplace_back(word);
        }
        argv.push_back(script);
        argv.push_back(setup.scratch);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const Spawned probe(argv, {.output = result, .error = std::nullopt});
        probe.waitForEnd(240, what);
    }
    // The accessibility services the probe's session starts may write lines of their own.
    std::map<std::string, std::vector<double>> values;
    std::ifstream file(result);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string name;
        double value = 0;
        // A line counts only when it is one word and one number: "drawn 12.5" is kept, while
        // "drawn 12.5 ms" is dropped, because text is left after the blanks are skipped.
        if (fields >> name >> value && (fields >> std::ws).eof()) {
            values[name].push_back(value);
        }
    }
    return values;
}

} // namespace bench
