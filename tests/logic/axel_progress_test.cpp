/*
 * Feeds sample download output to logic::AxelProgress and checks which percentage feed gives back.
 * The table test hands each whole output to a fresh object, so its cases share no state. The other
 * test cuts one output in two at every position, then feeds it byte by byte to see when the value
 * changes. Both build their text from the fragments below: an opening without a mark, then marks
 * followed by dots or a bar.
 */
#include "logic/axel_progress.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Lines as axel writes them to a pipe, shortened.
const std::string start = "Initializing download: http://127.0.0.1:8000/f.bin\n"
                          "File size: 2.86102 Megabyte(s) (3000000 bytes)\n"
                          "Opening output file f.bin\nStarting download\n\n";
const std::string dots = "  .......... .......... .......... .......... ..........  [ 598.0KB/s]\n";
const std::string bar = " [...............0       ] [  99.7KB/s] [00:28]";

struct ProgressCase {
    const char* name;
    std::string output;
    std::optional<int> latest;
};

std::optional<int> feedWhole(const std::string& output) {
    logic::AxelProgress progress;
    return progress.feed(output);
}

TEST(AxelProgress, LatestPercentageOfTheOutput) {
    // A mark counts only at a line's start, and only once two blanks, or a blank and a bracket,
    // stand behind it. So "[ 42%] " still waits for its next byte, and "[ 50%] Building" is
    // refused.
    const std::vector<ProgressCase> cases = {
        {"nothing yet", "", std::nullopt},
        {"before the first line", start, std::nullopt},
        {"default display", start + "[  0%]" + dots + "[  2%]" + dots + "[ 99%]  ....", 99},
        {"alternate display", start + "\r[  0%]" + bar + "\r[ 17%]" + bar + "\r[100%]" + bar, 100},
        {"after the summary",
         start + "[ 97%]" + dots +
             "[ 99%]  ......\nConnection 0 finished\n\n"
             "Downloaded 2.86102 Megabyte(s) in 0 second(s).\n",
         99},
        {"percentage only at a line's start", "x [ 50%]  ..\n", std::nullopt},
        {"first line of the output", "[  7%]  ....", 7},
        {"mark not yet whole", "[ 42%] ", std::nullopt},
        {"cmake's build lines", "[ 50%] Building CXX object a.o\n[100%] Built target a\n",
         std::nullopt},
        {"other brackets", "[ok]  ..\n[  a%]  ..\n[ 5 %]  ..\n[   %]  ..\n[5%]  ..\n",
         std::nullopt},
        {"over a hundred", "[ 12%]  ..\n[999%]  ..\n", 12},
        {"a later mark counts, not a greater", "[ 80%]  ..\n[ 20%]  ..\n", 20},
        {"line ends of both kinds", "[  1%]  ..\r\n[  3%] [..]\r", 3},
        {"umlauts before a mark", "Größe\n[ 64%]  ..", 64},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(feedWhole(c.output), c.latest);
    }
}

// Reads cut anywhere give what the whole output gives, at every cut.
TEST(AxelProgress, CutsChangeNothing) {
    const std::string output = start + "[  0%]" + dots + "[ 42%]" + dots + "\r[100%]" + bar;
    // The cuts at 0 and at the end make one of the two reads empty; after the last cut, feed must
    // still answer 100 from what it kept.
    for (std::size_t cut = 0; cut <= output.size(); ++cut) {
        logic::AxelProgress progress;
        progress.feed(output.substr(0, cut));
        ASSERT_EQ(progress.feed(output.substr(cut)), 100) << "cut at " << cut;
    }
    // Byte by byte, the value changes just when a mark is whole.
    logic::AxelProgress progress;
    std::vector<std::pair<std::size_t, std::optional<int>>> changes;
    std::optional<int> last;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (const std::optional<int> now = progress.feed(output.substr(i, 1)); now != last) {
            changes.emplace_back(i, now);
            last = now;
        }
    }
    const std::size_t firstMark = start.size();
    const std::size_t secondMark = firstMark + 6 + dots.size();
    // The 6 is the length of a mark such as "[ 42%]", the 1 the carriage return before the third
    // mark.
    const std::size_t thirdMark = secondMark + 6 + dots.size() + 1;
    // Index 7 is the eighth byte: six for the mark, a blank, then the blank or bracket that
    // settles it.
    const decltype(changes) expected = {
        {firstMark + 7, 0}, {secondMark + 7, 42}, {thirdMark + 7, 100}};
    EXPECT_EQ(changes, expected);
}

} // namespace
