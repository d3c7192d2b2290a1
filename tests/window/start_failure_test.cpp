// A command that cannot be started: the error report says why, and the run shows no ending of
// a command that never ran.

#include "window_fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace windowtest {
namespace {

// Takes every descriptor the process may still open but `left`, under a soft limit lowered for
// its lifetime, so that filling up stays cheap however high the system's limit is.
class DescriptorsTaken {
  public:
    explicit DescriptorsTaken(int left) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, static_cast<rlim_t>(highestOpen() + 64));
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd = openNull(); fd >= 0; fd = openNull()) {
            taken_.push_back(fd);
        }
        for (int i = 0; i < left && !taken_.empty(); ++i) {
            close(taken_.back());
            taken_.pop_back();
        }
    }
    ~DescriptorsTaken() {
        for (int fd : taken_) {
            close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

  private:
    static int openNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }
    static int highestOpen() {
        const int probe = openNull();
        close(probe);
        return probe;
    }
    rlimit saved_{};
    std::vector<int> taken_;
};

class StartFailureTest : public MainWindowTest {};

// The start needs six descriptors; with five free it fails before any child is made.
TEST_F(StartFailureTest, ReportGivesTheSystemsReason) {
    ScratchFolder scratch;
    form().EditDownloadpfad.setText(scratch.path());
    form().EditBefehl.setText("echo nie");
    DialogAnswerer answerer(acceptDefault);
    {
        const DescriptorsTaken taken(5);
        click(form().BitBtnStartDownload);
    }
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "tidyFetchDesk");
    EXPECT_EQ(answerer.seen()[0].text,
              "Failed to create pipes: " + std::string(std::strerror(EMFILE)) +
                  ".\n\nPress OK to ignore and risk data corruption."
                  "\nPress Abort to kill the program.");
    EXPECT_EQ(status(), startedStatus);
    EXPECT_EQ(memo(), "");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace windowtest
