// Start-up and idle memory of the main window, beside a bare GTK window and the form tools a
// user might pick instead.

#include "bench/figure_sets.h"
#include "bench/startup_bench.h"

#include <iostream>

namespace bench {

namespace {

struct Peer {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> seconds, megabytes;
};

std::vector<Peer> peers(const Setup& setup) {
    return {
        {"tidyFetchDesk", {setup.program}, {}, {}},
        {"bare GTK label window", {setup.bare}, {}, {}},
        {"zenity --forms, 4 fields",
         {"zenity", "--forms", "--add-entry=A", "--add-entry=B", "--add-entry=C", "--add-entry=D"},
         {},
         {}},
        {"yad --form, 4 fields",
         {"yad", "--form", "--field=A", "--field=B", "--field=C", "--field=D"},
         {},
         {}},
    };
}

} // namespace

void progress(const std::string& what) {
    std::cerr << "bench: " << what << "...\n";
}

void addStartupFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("start-up and idle memory, here, of a bare window, zenity and yad");
    std::vector<Peer> all = peers(setup);
    StartUpClock clock;
    // One start of each first, so that none pays alone for cold caches; then by turns.
    for (Peer& peer : all) {
        clock.startUp(peer.argv);
    }
    for (int round = 0; round < 7; ++round) {
        for (Peer& peer : all) {
            const StartUp once = clock.startUp(peer.argv);
            peer.seconds.push_back(once.seconds * 1000);
            peer.megabytes.push_back(once.idleMegabytes);
        }
    }
    const Peer& ours = all.front();
    const Measured oursSeconds = exact(median(ours.seconds));
    const Measured oursMegabytes = exact(median(ours.megabytes));
    for (std::size_t i = 1; i < all.size(); ++i) {
        // The floor has a goal; the tools a user would pick instead are for comparison.
        const Goal goal = i == 1 ? atMost(1.3) : noGoal();
        figures.push_back(figure("start-up to window mapped, vs " + all[i].name, oursSeconds,
                                 exact(median(all[i].seconds)), " ms", 1, goal,
                                 Figure::Judged::Ratio));
    }
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Goal goal = i == 1 ? atMost(1.3) : noGoal();
        figures.push_back(figure("idle memory (peak, window shown), vs " + all[i].name,
                                 oursMegabytes, exact(median(all[i].megabytes)), " MB", 1, goal,
                                 Figure::Judged::Ratio));
    }
}

} // namespace bench
