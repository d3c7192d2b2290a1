// A real download: the composed axel command, started with the button, against an HTTP server on
// 127.0.0.1 that serves byte ranges.

#include "range_server.h"
#include "window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace windowtest {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string randomBytes(std::size_t count) {
    std::mt19937 generator(20260610);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(generator));
    }
    return bytes;
}

class DownloadTest : public MainWindowTest {
  protected:
    ScratchFolder scratch_;
};

TEST_F(DownloadTest, AxelFetchesTheFileIntoTheChosenFolder) {
    fs::create_directory(scratch_ / "served");
    fs::create_directory(scratch_ / "down");
    const std::string served = randomBytes(4 * 1024 * 1024 + 123);
    std::ofstream(scratch_ / "served/file.bin", std::ios::binary) << served;
    RangeServer server(scratch_ / "served", scratch_ / "requests.log");

    form().EditDownloadUrl.setText(server.url("file.bin"));
    form().EditDownloadpfad.setText(scratch_ / "down/");
    ASSERT_EQ(form().EditBefehl.text(), "axel -n 7  " + server.url("file.bin"));
    click(form().BitBtnStartDownload);

    const fs::path fetched = scratch_ / "down/file.bin";
    ASSERT_TRUE(fs::exists(fetched)) << memo();
    EXPECT_EQ(fs::file_size(fetched), served.size());
    EXPECT_TRUE(contentsOf(fetched) == served) << "the downloaded bytes differ";
    EXPECT_FALSE(fs::exists(scratch_ / "down/file.bin.st")); // axel's state file: not finished
    EXPECT_EQ(status(), startedStatus);
    const std::string shown = memo();
    EXPECT_GT(shown.size(), closingLine.size()) << "axel's progress output is missing";
    EXPECT_TRUE(shown.ends_with("\n" + closingLine)) << shown;

    // Seven connections, each asking for its own part of the file.
    std::ifstream log(scratch_ / "requests.log");
    int rangeRequests = 0;
    for (std::string line; std::getline(log, line);) {
        rangeRequests += line.starts_with("GET /file.bin bytes=") ? 1 : 0;
    }
    EXPECT_GE(rangeRequests, 7);
}

// Progress meters redraw one line with carriage returns: the text area shows what a terminal
// shows, the line redrawn in place, whatever the tool.
struct MeterCase {
    const char* name;
    std::string command;     // fetches URL into the folder
    std::size_t atMostLines; // that a terminal shows, the closing line not counted
    std::string finalMeter;  // how the last state of the redrawn line begins
};

void PrintTo(const MeterCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgressMeterTest : public DownloadTest, public ::testing::WithParamInterface<MeterCase> {
  protected:
    std::string copiedText() {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(memoView());
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string copied(text);
        g_free(text);
        return copied;
    }
};

TEST_P(ProgressMeterTest, RedrawnLineShowsOnceAsOnATerminal) {
    fs::create_directory(scratch_ / "served");
    std::ofstream(scratch_ / "served/file.bin", std::ios::binary) << randomBytes(3 * 1024 * 1024);
    // Slow enough that the meter is redrawn many times.
    RangeServer server(scratch_ / "served", scratch_ / "requests.log", 1024 * 1024);
    form().EditDownloadpfad.setText(scratch_.path());
    std::string command = GetParam().command;
    command.replace(command.find("URL"), 3, server.url("file.bin"));
    form().EditBefehl.setText(command);
    click(form().BitBtnStartDownload);

    ASSERT_EQ(fs::file_size(scratch_ / "file.bin"), 3u * 1024 * 1024) << memo();
    // As copied: the line feeds that the area put in for its layout left out.
    const std::string shown = copiedText();
    EXPECT_EQ(shown.find('\r'), std::string::npos);
    const std::vector<std::string> lines =
        linesOf(shown.substr(0, shown.size() - closingLine.size()));
    EXPECT_LE(lines.size(), GetParam().atMostLines) << shown;
    const auto meter = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with(GetParam().finalMeter);
    });
    EXPECT_NE(meter, lines.end()) << shown;
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.empty() || line.find_first_not_of(' ') != std::string::npos)
            << "a line of blanks:\n"
            << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(, ProgressMeterTest,
                         ::testing::Values(
                             // Two lines of headings, then the meter.
                             MeterCase{"Curl", "curl --limit-rate 2M -o file.bin URL", 3,
                                       "100 3072k  100 3072k"},
                             // A few lines of its own, then the bar, as wide as axel takes a screen
                             // without a terminal to be (tens of kilobytes, from run to run),
                             // erased before each line of its own.
                             MeterCase{"AxelAlternate", "axel -a -n 1 URL", 10, "[100%]"}),
                         nameOfTableCase<MeterCase>);

// A download that fails says why, and that axel ended with an error.
TEST_F(DownloadTest, MissingFileShowsAxelsErrorAndItsExitStatus) {
    fs::create_directory(scratch_ / "served");
    RangeServer server(scratch_ / "served", scratch_ / "requests.log");
    form().EditDownloadUrl.setText(server.url("missing.bin"));
    form().EditDownloadpfad.setText(scratch_.path());
    click(form().BitBtnStartDownload);
    const std::string shown = memo();
    EXPECT_NE(shown.find("ERROR 404: Not Found.\n"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\n" + exitStatusLine(1) + closingLine)) << shown;
    EXPECT_FALSE(fs::exists(scratch_ / "missing.bin"));
}

} // namespace
} // namespace windowtest
