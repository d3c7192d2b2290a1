// The benchmarks of tidyFetchDesk: runs each against the real program and real child
// processes and prints the figures as one table, each beside its reference and its goal.
//
// tfd_bench --program PATH --plain PATH --plain-runtime PATH --bare PATH --bare-loop PATH
//           --probe PATH --scratch DIR --served DIR --url URL --limited-url URL
//   --program      the built tidyFetchDesk, for the start-up time and the accessibility bus
//   --plain        the same window built plainly in C, on the same toolkit, the yardstick for
//                  start-up and idle memory
//   --plain-runtime  the same, with the C++ runtime loaded, for comparison
//   --bare         the bare GTK label window, of the same toolkit, for comparison
//   --bare-loop    the bare polling loop, the yardstick for a silent run's wakeups and CPU
//   --probe        the script that reads the text area through the accessibility bus
//   --scratch      an empty folder for downloads
//   --served       an empty folder that the local HTTP servers hand out; the bench puts the
//                  files to download there
//   --url          the address of that folder on a local server of byte ranges, ending in '/'
//   --limited-url  the same on one that sends at most about 2.5 Gbit/s
//
// TFD_BENCH_YES_SECONDS sets how long the `yes` of the memory rows runs (default 600);
// TFD_BENCH_ONLY, a comma-separated list of startup, output, shape, command, download, memory,
// truth, press, scrollback and terminal, runs only those sets.

#include "bench/figure_sets.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using bench::Setup;

Setup parseOptions(int argc, char** argv) {
    std::map<std::string, std::string> values;
    for (int i = 1; i + 1 < argc; i += 2) {
        values[argv[i]] = argv[i + 1];
    }
    auto take = [&](const std::string& name) {
        const auto found = values.find(name);
        if (found == values.end()) {
            throw std::runtime_error("missing option " + name);
        }
        return found->second;
    };
    Setup setup{take("--program"),    take("--plain"),     take("--plain-runtime"),
                take("--bare"),       take("--bare-loop"), take("--probe"),
                take("--scratch"),    take("--served"),    take("--url"),
                take("--limited-url")};
    if (const char* seconds = std::getenv("TFD_BENCH_YES_SECONDS"); seconds && *seconds) {
        setup.yesSeconds = std::stod(seconds);
    }
    return setup;
}

bool wanted(const std::string& set) {
    const char* only = std::getenv("TFD_BENCH_ONLY");
    if (!only || !*only) {
        return true;
    }
    return ("," + std::string(only) + ",").find("," + set + ",") != std::string::npos;
}

} // namespace

int main(int argc, char** argv) try {
    const Setup setup = parseOptions(argc, argv);
    // An X server that loses its last client resets and refuses connections meanwhile, and the
    // window processes come and go one after another: one of them found the server so. One
    // connection held for the whole bench keeps it up.
    const std::unique_ptr<Display, int (*)(Display*)> keepServerUp(XOpenDisplay(nullptr),
                                                                   &XCloseDisplay);
    if (!keepServerUp) {
        throw std::runtime_error("cannot open the X display in DISPLAY");
    }
    using Adder = void (*)(const Setup&, std::vector<bench::Figure>&);
    const std::vector<std::pair<std::string, Adder>> sets{
        {"startup", bench::addStartupFigures},       {"output", bench::addOutputFigures},
        {"shape", bench::addShapeFigures},           {"command", bench::addCommandFigures},
        {"download", bench::addDownloadFigures},     {"truth", bench::addTruthFigures},
        {"memory", bench::addMemoryFigures},         {"press", bench::addPressFigures},
        {"scrollback", bench::addScrollbackFigures}, {"terminal", bench::addTerminalFigures},
    };
    std::vector<bench::Figure> figures;
    bool allMeasured = true;
    // A set that fails takes none of the others' figures with it.
    for (const auto& [name, add] : sets) {
        if (!wanted(name)) {
            continue;
        }
        try {
            add(setup, figures);
        } catch (const std::exception& failure) {
            allMeasured = false;
            bench::progress("the " + name + " set failed: " + failure.what());
            figures.push_back(bench::figure("the rest of the " + name + " set", bench::failed(),
                                            std::nullopt, "", 0, bench::noGoal(),
                                            bench::Figure::Judged::Value, failure.what()));
        }
    }
    bench::printTable(figures, std::cout);
    if (setup.yesSeconds < 600) {
        std::cout << "Note: the `yes` of the memory rows ran " << setup.yesSeconds
                  << " s (TFD_BENCH_YES_SECONDS), not the 10 minutes of its goal.\n";
    }
    return allMeasured ? 0 : 1;
} catch (const std::exception& failure) {
    std::cerr << "bench: " << failure.what() << '\n';
    return 1;
}
