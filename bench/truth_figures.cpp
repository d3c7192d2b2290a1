// Whether the scroll bar and the accessibility bus tell the truth about the text area during a
// run that pours out lines and after it: the layout of lines that scrolled past is put off
// while output comes, and neither may be misled by that.

#include "bench/accessibility_probe.h"
#include "bench/figure_sets.h"
#include "bench/window_measures.h"

#include <chrono>
#include <cmath>
#include <gtk/gtk.h>
#include <map>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// The lines of `seq` that both truth measures show: 6.2 MB, long enough to be sampled while
// they pour in, and past the scrollback: the area keeps its newest lines.
constexpr int truthLines = 900'000;

GtkAdjustment* scrollBarOf(widgets::Memo& memo) {
    return gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(memo.widget()));
}

// Whether the view was at the end of the text, as the last frame's events left it.
bool atEnd(GtkAdjustment* scroll) {
    return gtk_adjustment_get_value(scroll) + gtk_adjustment_get_page_size(scroll) + 1 >=
           gtk_adjustment_get_upper(scroll);
}

// Pixels between the scroll range and the height of the text as laid out.
double rangeError(widgets::Memo& memo) {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(gtk_text_view_get_buffer(memo.view()), &end);
    int y = 0, height = 0;
    gtk_text_view_get_line_yrange(memo.view(), &end, &y, &height);
    GtkAdjustment* scroll = scrollBarOf(memo);
    const double laidOut = std::max<double>(y + height, gtk_adjustment_get_page_size(scroll));
    return std::abs(gtk_adjustment_get_upper(scroll) - laidOut);
}

void measureScrollBar(MainWindowBench& window, Report& report) {
    widgets::Memo& memo = window.form().MemoAnleitung;
    int inserts = 0, samples = 0, offEnd = 0;
    {
        // An insert comes after the last frame's events have all been handled: the view must
        // have followed the end then. The first inserts come before the area has a size. Every
        // insert counts: a frame takes output in pieces of 16 KiB, so a few megabytes are a
        // few hundred inserts.
        const InsertWatcher watcher(memo, [&](std::string_view) {
            if (++inserts > 1) {
                ++samples;
                offEnd += atEnd(scrollBarOf(memo)) ? 0 : 1;
            }
        });
        window.run("seq 1 " + std::to_string(truthLines));
    }
    MainWindowBench::settle();
    report("samples", samples);
    report("offEnd", offEnd);
    report("rangeError", rangeError(memo));
    report("endAfter", atEnd(scrollBarOf(memo)) ? 0 : 1);
}

// A count of wrong samples says nothing when there were hardly any samples.
Figure wrongSamples(const std::string& what, double wrong, double samples) {
    constexpr double fewest = 10;
    const bool enough = samples >= fewest;
    return figure(what + ", of " + std::to_string(static_cast<int>(samples)) + " samples",
                  enough ? exact(wrong) : failed(), std::nullopt, "", 0, atMost(0),
                  Figure::Judged::Value, enough ? "" : "fewer than 10 samples");
}

void addScrollBar(const Setup& setup, std::vector<Figure>& figures) {
    progress("the scroll bar during and after a run");
    const IsolatedRun run = inWindowProcess(setup.scratch, {}, measureScrollBar);
    figures.push_back(wrongSamples("scroll bar off the end while output follows",
                                   run.first("offEnd"), run.first("samples")));
    figures.push_back(figure("scroll range after the run, off the laid-out height",
                             exact(run.first("rangeError")), std::nullopt, " px", 0, atMost(0)));
    figures.push_back(figure("scroll bar off the end after the run", exact(run.first("endAfter")),
                             std::nullopt, "", 0, atMost(0)));
}

std::map<std::string, double> probeAccessibility(const Setup& setup) {
    std::map<std::string, double> values;
    for (const auto& [name, written] :
         runAccessibilityProbe(setup, setup.probe, {}, {"TFD_LINES=" + std::to_string(truthLines)},
                               "the accessibility probe")) {
        values[name] = written.back();
    }
    if (!values.contains("afterWrong")) {
        throw std::runtime_error("the accessibility probe failed (its error is above)");
    }
    return values;
}

void addAccessibility(const Setup& setup, std::vector<Figure>& figures) {
    progress("the text area through the accessibility bus, during and after a run");
    const std::map<std::string, double> probe = probeAccessibility(setup);
    figures.push_back(figure("accessible text wrong during the run, of " +
                                 std::to_string(static_cast<int>(probe.at("samples"))) + " samples",
                             exact(probe.at("wrong")), std::nullopt, "", 0, atMost(0)));
    figures.push_back(figure("accessible text wrong after the run", exact(probe.at("afterWrong")),
                             std::nullopt, "", 0, atMost(0)));
}

} // namespace

void addTruthFigures(const Setup& setup, std::vector<Figure>& figures) {
    addScrollBar(setup, figures);
    addAccessibility(setup, figures);
}

} // namespace bench
