// Start-up and idle memory of the main window, against the same window built plainly in C on
// the same GTK; beside a bare GTK window and the form tools a user might pick instead.

#include "bench/figure_sets.h"
#include "bench/startup_bench.h"

#include <iostream>

namespace bench {

namespace {

struct Peer {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> mapped, drawn, megabytes;
};

std::vector<Peer> peers(const Setup& setup) {
    return {
        {"tidyFetchDesk", {setup.program}, {}, {}, {}},
        {"the same window built plainly", {setup.plain}, {}, {}, {}},
        {"the same, with the C++ runtime loaded", {setup.plainRuntime}, {}, {}, {}},
        {"bare GTK label window", {setup.bare}, {}, {}, {}},
        {"zenity --forms, 4 fields",
         {"zenity", "--forms", "--add-entry=A", "--add-entry=B", "--add-entry=C", "--add-entry=D"},
         {},
         {},
         {}},
        {"yad --form, 4 fields",
         {"yad", "--form", "--field=A", "--field=B", "--field=C", "--field=D"},
         {},
         {},
         {}},
    };
}

// Starts of each, by turns, so that a change of the machine's load falls on all alike.
constexpr int rounds = 16;

} // namespace

void progress(const std::string& what) {
    std::cerr << "bench: " << what << "...\n";
}

void addStartupFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("start-up and idle memory, here, of the same window built plainly, without and "
             "with the C++ runtime, of a bare window, zenity and yad");
    std::vector<Peer> all = peers(setup);
    StartUpClock clock;
    // One start of each first, so that none pays alone for cold caches.
    for (Peer& peer : all) {
        clock.startUp(peer.argv);
    }
    for (int round = 0; round < rounds; ++round) {
        for (Peer& peer : all) {
            const StartUp once = clock.startUp(peer.argv);
            peer.mapped.push_back(once.mappedSeconds * 1000);
            peer.drawn.push_back(once.drawnSeconds * 1000);
            peer.megabytes.push_back(once.idleMegabytes);
        }
    }
    const Peer& ours = all[0];
    const Peer& plain = all[1];
    auto middle = [](const std::vector<double>& values) { return exact(median(values)); };
    // The goals are set against the same window built plainly: what the layer between the
    // window and GTK costs. The others are for comparison: the same with the C++ runtime tells
    // what of that is the language's shared runtime, the rest what GTK costs for any window and
    // the tools a user might pick instead.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Goal goal = i == 1 ? atMost(1.0) : noGoal();
        figures.push_back(figure("start-up to first complete drawing, vs " + all[i].name,
                                 middle(ours.drawn), middle(all[i].drawn), " ms", 1, goal,
                                 Figure::Judged::Ratio));
    }
    figures.push_back(figure("start-up to window mapped, vs " + plain.name, middle(ours.mapped),
                             middle(plain.mapped), " ms", 1, noGoal(), Figure::Judged::Ratio));
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Goal goal = i == 1 ? atMost(1.0) : noGoal();
        figures.push_back(figure("idle memory (peak, window drawn), vs " + all[i].name,
                                 middle(ours.megabytes), middle(all[i].megabytes), " MB", 1, goal,
                                 Figure::Judged::Ratio));
    }
}

} // namespace bench
