// Replays fuzz inputs of the command-line target through the real /bin/bash: each composed
// command line runs with axel defined as a shell function that prints its words, and those
// words must be exactly the fields' words. Usage: bash_words_check FILE_OR_FOLDER...
#include "command_fields.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Starts bash -c with the script, its standard output and error on the pipe's write end.
pid_t spawnBash(const std::string& script, const Fd& readEnd, const Fd& writeEnd) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 1);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 2);
    posix_spawn_file_actions_addclose(actions.get(), readEnd.get());
    std::string bash = "/bin/bash", dashC = "-c", text = script;
    std::vector<char*> argv{bash.data(), dashC.data(), text.data(), nullptr};
    pid_t pid = 0;
    if (const int error =
            posix_spawn(&pid, bash.c_str(), actions.get(), nullptr, argv.data(), environ))
        throw std::system_error(error, std::generic_category(), "posix_spawn /bin/bash");
    return pid;
}

std::string readAll(const Fd& fd) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd.get(), buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno != EINTR)
            fail("read");
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

struct BashResult {
    std::string output; // standard output and error together
    int status = -1;
};

BashResult runBash(const std::string& script) {
    int ends[2];
    if (::pipe(ends) != 0)
        fail("pipe");
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    const pid_t pid = spawnBash(script, readEnd, writeEnd);
    writeEnd.reset();
    BashResult result{readAll(readEnd)};
    while (::waitpid(pid, &result.status, 0) < 0)
        if (errno != EINTR)
            fail("waitpid");
    return result;
}

std::vector<std::string> zeroSeparated(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return words;
}

std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

// True when bash sees exactly the fields' words in the command composed from this input.
bool bashAgrees(const fs::path& input) {
    std::ifstream file(input, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto fields = fuzz::commandFieldsFrom(data);
    const std::string command = fuzz::composedCommand(fields);
    const auto result = runBash("axel() { printf '%s\\0' axel \"$@\"; }\n" + command);
    const auto words = zeroSeparated(result.output);
    if (result.status == 0 && words == fuzz::expectedWords(fields))
        return true;
    std::fprintf(stderr, "FAIL %s\n  command: %s\n  bash status %d, words:", input.c_str(),
                 printable(command).c_str(), result.status);
    for (const auto& word : words)
        std::fprintf(stderr, " <%s>", printable(word).c_str());
    std::fprintf(stderr, "\n");
    return false;
}

std::vector<fs::path> inputFiles(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) {
            files.emplace_back(argv[i]);
            continue;
        }
        for (const auto& entry : fs::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    const auto files = inputFiles(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "bash_words_check: no inputs given\n");
        return 2;
    }
    std::size_t failures = 0;
    for (const auto& file : files)
        failures += bashAgrees(file) ? 0 : 1;
    std::printf("bash_words_check: %zu inputs through /bin/bash, %zu disagreements\n", files.size(),
                failures);
    return failures == 0 ? 0 : 1;
}
