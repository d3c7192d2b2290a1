// Whether the window holds a command back: the command's own time while the window shows its
// output, against the same command with its output piped to `cat >/dev/null`, a reader that
// keeps up with anything; and how long after the command's end its closing line comes.

#include "bench/command_clock.h"
#include "bench/figure_sets.h"
#include "bench/served_files.h"
#include "bench/window_measures.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace bench {

namespace {

struct Case {
    std::string what;
    std::string commandLine;
    double boundSeconds; // of one run in the window
    Goal goal;
    Figure::Judged judged;
    std::function<void()> afterEach; // checks and removes what the command left
};

Measured medianOf(const std::vector<Measured>& values) {
    std::vector<double> plain;
    for (const Measured& value : values) {
        plain.push_back(value.value);
    }
    return exact(median(plain));
}

Measured milliseconds(Measured seconds) {
    seconds.value *= 1000;
    return seconds;
}

// By turns, so that a neighbour's load falls on both alike. A run cut off by its bound is not
// repeated: its figure is that bound.
void addCase(const Setup& setup, const Case& row, std::vector<Figure>& figures) {
    progress(row.what + ", in the window and piped to nobody");
    const std::string stampFile = setup.scratch + "/piped-stamps.txt";
    constexpr int rounds = 3;
    // One piped run first, so that the window's first run does not pay alone for cold caches.
    pipedCommandSeconds(row.commandLine, stampFile);
    row.afterEach();
    std::vector<Measured> window, closing;
    std::vector<double> piped;
    std::optional<WindowCommand> cut;
    for (int round = 0; round < rounds && !cut; ++round) {
        const WindowCommand run = commandInWindow(setup.scratch, row.commandLine, row.boundSeconds);
        if (run.seconds.cut != Measured::Cut::No) {
            cut = run;
            std::filesystem::remove_all(setup.scratch + "/download.bin");
            std::filesystem::remove_all(setup.scratch + "/download.bin.st");
        } else {
            window.push_back(run.seconds);
            closing.push_back(run.endToClosing);
            row.afterEach();
        }
        piped.push_back(pipedCommandSeconds(row.commandLine, stampFile));
        row.afterEach();
    }
    const Measured ours = cut ? cut->seconds : medianOf(window);
    const Measured ending = cut ? cut->endToClosing : medianOf(closing);
    figures.push_back(figure(row.what + ", the command's time in the window vs piped", ours,
                             exact(median(piped)), " s", 2, row.goal, row.judged));
    figures.push_back(figure(row.what + ", the command's end -> closing line (median)",
                             milliseconds(ending), std::nullopt, " ms", 1, noGoal()));
}

} // namespace

void addCommandFigures(const Setup& setup, std::vector<Figure>& figures) {
    const ServedFile gibibyte = servedFile(setup, "1G.bin", 1u << 30);
    const ServedFile twenty = servedFile(setup, "20M.bin", 20'000'000);
    const std::string download = setup.scratch + "/download.bin";
    auto axel = [&](const std::string& options, const std::string& url) {
        return "axel " + options + " -o '" + download + "' '" + url + "'";
    };
    auto downloaded = [&](const ServedFile& served) {
        return [&download, served] { checkAndRemoveDownload(download, served); };
    };
    const std::vector<Case> cases{
        {"1 GiB, axel -n 7 from loopback", axel("-n 7", gibibyte.url), 120, atMost(1.05),
         Figure::Judged::Ratio, downloaded(gibibyte)},
        {"1 GiB, axel -n 7 from loopback at 2.5 Gbit/s", axel("-n 7", gibibyte.limitedUrl), 120,
         atMost(1.05), Figure::Judged::Ratio, downloaded(gibibyte)},
        // About 42 MB of progress redrawn with carriage returns and runs of blanks.
        {"20 MB, axel -a from loopback", axel("-a", twenty.url), 30, atMost(0.3),
         Figure::Judged::Excess, downloaded(twenty)},
        {"yes aaaaaaa | head -c 20000000", "yes aaaaaaa | head -c 20000000", 30, atMost(0.3),
         Figure::Judged::Excess, [] {}},
    };
    for (const Case& row : cases) {
        addCase(setup, row, figures);
    }
}

} // namespace bench
