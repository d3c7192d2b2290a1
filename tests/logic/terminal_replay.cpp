// Replays a command's output without a display: reads bytes from standard input (or the file
// named), feeds them in reads of a given size through the path the window takes (UTF-8 repair,
// then the output queue) and applies what the queue gives as the text area does. Prints the text
// the area would give to copy at the end, so that a test can hold it beside a terminal
// emulator's screen.
//
// Usage: terminal_replay [--read BYTES] [FILE]
//
// The queue's line bounds are the text area's; the line feeds it puts in for them (a line over
// its bound, a long run of blanks or of marks) are the area's own and left out of the copy.
#include "area_model.h"
#include "logic/output_queue.h"
#include "logic/utf8_stream.h"
#include "widgets/memo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// A text area's take of a frame (the window's piece of output).
constexpr std::size_t pieceBytes = 16u << 10;

void take(logic::OutputQueue& queue, test_support::AreaModel& area) {
    while (!queue.empty()) {
        const logic::OutputQueue::Piece piece = queue.take(pieceBytes);
        if (piece.shows) {
            area.apply(piece.edit);
        }
    }
}

// The input: standard input, or a file opened for the run and closed with it.
class Input {
  public:
    explicit Input(const char* file)
        : fd_(file ? open(file, O_RDONLY | O_CLOEXEC) : STDIN_FILENO) {}
    ~Input() {
        if (fd_ > STDIN_FILENO) {
            close(fd_);
        }
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "terminal_replay: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

[[noreturn]] void usage() {
    std::fputs("usage: terminal_replay [--read BYTES] [FILE]\n", stderr);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    std::size_t readBytes = 4096;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--read" && i + 1 < argc) {
            readBytes = std::strtoul(argv[++i], nullptr, 10);
            if (readBytes == 0) {
                usage();
            }
        } else if (!file && !arg.starts_with("-")) {
            file = argv[i];
        } else {
            usage();
        }
    }
    const Input input(file);
    if (input.fd() < 0) {
        fail(file);
    }

    logic::Utf8Stream repair;
    logic::OutputQueue queue({widgets::Memo::maxLines, widgets::Memo::maxBytes,
                              widgets::Memo::maxLineBytes, widgets::Memo::maxMarkRunBytes,
                              widgets::Memo::maxBlankRunBytes, widgets::Memo::longWordBytes});
    test_support::AreaModel area;
    std::string buffer(readBytes, '\0');
    for (;;) {
        const ssize_t got = read(input.fd(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail("read");
        }
        if (got == 0) {
            break;
        }
        queue.push(repair.feed(std::string_view(buffer).substr(0, static_cast<std::size_t>(got))));
        take(queue, area);
    }
    queue.push(repair.finish());
    take(queue, area);

    const std::string text = area.copied();
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout)) {
        fail("write");
    }
    return 0;
}
