// How soon a press through the accessibility interface acts while output keeps the window busy:
// a screen reader's or an automation tool's press, made over the real accessibility bus.

#include "bench/accessibility_probe.h"
#include "bench/figure_sets.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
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
    auto times =
        runAccessibilityProbe(setup, script, {std::to_string(presses)}, {}, "the press probe");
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
