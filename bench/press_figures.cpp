// How soon a press through the accessibility interface acts while output keeps the window busy:
// a screen reader's or an automation tool's press, made over the real accessibility bus.

#include "bench/figure_sets.h"
#include "bench/spawned.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

constexpr int presses = 9;

// Each press's milliseconds, by what it was timed to ("question", "start").
std::map<std::string, std::vector<double>> probePresses(const Setup& setup) {
    // The press probe lies beside the probe of the accessible text.
    const std::string script =
        (std::filesystem::path(setup.probe).parent_path() / "press_probe.py").string();
    const std::string result = setup.scratch + "/presses.txt";
    {
        const Spawned probe({"env", "-u", "NO_AT_BRIDGE", "GTK_MODULES=gail:atk-bridge",
                             "TFD_PROGRAM=" + setup.program, "PYTHONDONTWRITEBYTECODE=1",
                             "dbus-run-session", "--", "/usr/bin/python3", "-W",
                             "ignore::DeprecationWarning", script, setup.scratch,
                             std::to_string(presses)},
                            {.output = result, .error = std::nullopt});
        probe.waitForEnd(240, "the press probe");
    }
    // The accessibility services the probe's session starts may write lines of their own.
    std::map<std::string, std::vector<double>> times;
    std::ifstream file(result);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string name;
        double value = 0;
        if (fields >> name >> value && (fields >> std::ws).eof()) {
            times[name].push_back(value);
        }
    }
    for (const char* name : {"question", "start"}) {
        if (times[name].size() != presses) {
            throw std::runtime_error("the press probe failed (its error is above)");
        }
    }
    return times;
}

void addRow(const std::string& what, const std::vector<double>& times,
            std::vector<Figure>& figures) {
    const std::string of = ", of " + std::to_string(times.size()) + " presses";
    figures.push_back(
        figure(what + ": median" + of, exact(median(times)), std::nullopt, " ms", 1, atMost(20)));
    figures.push_back(figure(what + ": slowest" + of,
                             exact(*std::max_element(times.begin(), times.end())), std::nullopt,
                             " ms", 1, atMost(50)));
}

} // namespace

void addPressFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("presses through the accessibility action while output keeps the window busy");
    const auto times = probePresses(setup);
    addRow("press through the accessibility action -> the question shown, during `yes`",
           times.at("question"), figures);
    addRow("press through the accessibility action -> the command started, after 30 MB of lines",
           times.at("start"), figures);
}

} // namespace bench
