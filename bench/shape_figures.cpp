// Output of odd shape against plain output of the same size: one line of megabytes against
// short lines, runs of blanks against letters, a letter under a pile of combining marks against
// plain letters. The long line and the marks are typed into while they show, since a window
// that takes seconds per piece is a frozen window.

#include "bench/figure_sets.h"
#include "bench/window_measures.h"

namespace bench {

namespace {

struct Showing {
    Measured kilobytesPerSecond;
    Measured slowestKeyMilliseconds;
    Measured medianKeyMilliseconds;
    std::string keyFailure;
};

// A single showing of a few megabytes takes a fraction of a second and sees a handful of key
// presses, so each is shown several times: the median rate, and the key presses of all rounds.
constexpr int showingRounds = 5;

Showing showTypedInto(const Setup& setup, const std::string& commandLine, std::size_t bytes,
                      double seconds) {
    std::vector<double> rates;
    std::optional<Measured> cutRate; // a round cut off by its bound stands for all
    IsolatedRun keys;
    for (int round = 0; round < showingRounds; ++round) {
        const IsolatedRun run = inWindowProcess(
            setup.scratch, {.seconds = seconds}, [&](MainWindowBench& window, Report& report) {
                reportShowing(window, report, commandLine, true);
            });
        const Measured rate = showingRate(run, bytes);
        if (rate.cut != Measured::Cut::No) {
            cutRate = rate;
            keys = run;
            break;
        }
        rates.push_back(rate.value);
        keys.keyLatencies.insert(keys.keyLatencies.end(), run.keyLatencies.begin(),
                                 run.keyLatencies.end());
        // A press still waiting when its round ended counts as at least that slow.
        if (run.keyWaiting) {
            if (keys.keyWaiting) {
                keys.keyLatencies.push_back(std::min(*keys.keyWaiting, *run.keyWaiting));
            }
            keys.keyWaiting = std::max(keys.keyWaiting.value_or(0), *run.keyWaiting);
        }
    }
    Showing showing{cutRate.value_or(exact(median(rates))), worstKeyLatency(keys),
                    medianKeyLatency(keys), keyFailure(keys)};
    showing.kilobytesPerSecond.value /= 1000;
    showing.slowestKeyMilliseconds.value *= 1000;
    showing.medianKeyMilliseconds.value *= 1000;
    return showing;
}

struct KeyGoals {
    Goal slowest, median;
};

void addPair(const std::string& what, const std::string& reference, const Showing& odd,
             const Showing& plain, double goal, const KeyGoals& keys,
             std::vector<Figure>& figures) {
    figures.push_back(figure(what + ", display rate, vs " + reference, odd.kilobytesPerSecond,
                             plain.kilobytesPerSecond, " kB/s", 1, atLeast(goal),
                             Figure::Judged::Ratio));
    figures.push_back(figure("key press in a field while " + what + " shows, slowest",
                             odd.slowestKeyMilliseconds, std::nullopt, " ms", 1, keys.slowest,
                             Figure::Judged::Value, odd.keyFailure));
    figures.push_back(figure("key press in a field while " + what + " shows, median",
                             odd.medianKeyMilliseconds, std::nullopt, " ms", 1, keys.median,
                             Figure::Judged::Value, odd.keyFailure));
    figures.push_back(figure("key press in a field while " + reference + " show, slowest",
                             plain.slowestKeyMilliseconds, std::nullopt, " ms", 1, keys.slowest,
                             Figure::Judged::Value, plain.keyFailure));
}

void addBlanks(const Setup& setup, std::vector<Figure>& figures) {
    progress("1 MB of spaces, in one line and in lines of 8,000, and 1 MB of letters");
    const std::string megabyte = "head -c 1000000 /dev/zero | tr '\\0' ";
    const Measured letters = secondsToShow(setup.scratch, megabyte + "a");
    const Measured spaces = secondsToShow(setup.scratch, megabyte + "' '");
    const Measured spaceLines =
        secondsToShow(setup.scratch, "yes \"$(printf '%8000s' '')\" | head -c 1000000");
    figures.push_back(figure("1 MB of spaces in one line, time to show, vs 1 MB of letters", spaces,
                             letters, " s", 2, atMost(1.3), Figure::Judged::Ratio));
    figures.push_back(figure("1 MB in lines of 8,000 spaces, time to show, vs 1 MB of letters",
                             spaceLines, letters, " s", 2, atMost(1.3), Figure::Judged::Ratio));
}

} // namespace

void addShapeFigures(const Setup& setup, std::vector<Figure>& figures) {
    progress("4 MB as one line and in 80-character lines");
    constexpr std::size_t fourMegabytes = 4'000'000;
    const std::string size = std::to_string(fourMegabytes);
    const Showing oneLine =
        showTypedInto(setup, "head -c " + size + " /dev/zero | tr '\\0' x", fourMegabytes, 150);
    const Showing lines =
        showTypedInto(setup, "yes \"$(printf '%080d' 0)\" | head -c " + size, fourMegabytes, 150);
    addPair("4 MB as one line", "80-character lines", oneLine, lines, 0.9, {atMost(50), atMost(10)},
            figures);

    addBlanks(setup, figures);

    progress("200,000 combining marks after one letter, and plain letters");
    constexpr std::size_t markBytes = 1 + 200'000 * 2; // U+0301 takes two bytes
    const std::string marks = std::to_string(markBytes - 1);
    const Showing combining = showTypedInto(
        setup, "printf a; yes $'\\xcc\\x81' | tr -d '\\n' | head -c " + marks, markBytes, 90);
    const Showing letters = showTypedInto(
        setup, "yes x | tr -d '\\n' | head -c " + std::to_string(markBytes), markBytes, 90);
    addPair("200,000 combining marks after one letter", "plain letters", combining, letters, 0.5,
            {atMost(100), noGoal()}, figures);
}

} // namespace bench
