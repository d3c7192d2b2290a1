/*
 * Starts the Python file server as a child process and learns its port from the first line it
 * prints. The constructor returns only once that line has been parsed, so the port is known from
 * then on. Both the destructor and a failed start end the child through the same stop.
 */
#include "range_server.h"

#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace windowtest {

namespace {

// What the server prints first, once it listens; empty if it says nothing for 10 s.
std::string firstLine(int fd) {
    std::string line;
    char c = 0;
    pollfd waiting{fd, POLLIN, 0};
    // The 10 s apply to each byte anew; end of file also ends the loop, returning what came so
    // far.
    while (poll(&waiting, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

} // namespace

RangeServer::RangeServer(const std::string& root, const std::string& requestLog,
                         std::optional<long> bytesPerSecond) {
    const std::string script = std::string(TFD_SOURCE_DIR) + "/tests/support/range_server.py";
    std::vector<std::string> arguments{"/usr/bin/python3", script, "--root", root,
                                       "--port",           "0",    "--log",  requestLog};
    if (bytesPerSecond) {
        arguments.insert(arguments.end(), {"--rate", std::to_string(*bytesPerSecond)});
    }
    // These pointers lead into the strings of arguments, which must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    gint output = -1;
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib would reap the child itself, leaving stop() nothing to wait
    // for.
    if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                  nullptr, &pid_, nullptr, &output, nullptr, &error)) {
        const std::string reason = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot start the test server: " + reason);
    }
    const std::string line = firstLine(output);
    close(output);
    try {
        port_ = std::stoi(line);
    } catch (const std::exception&) {
        // A constructor that throws gets no destructor call, so the child is ended here.
        stop();
        throw std::runtime_error("the test server gave no port but '" + line + "'");
    }
}

RangeServer::~RangeServer() {
    stop();
}

void RangeServer::stop() {
    // Zero means no child; kill(0) would signal the test's own process group.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        g_spawn_close_pid(pid_);
        pid_ = 0;
    }
}

} // namespace windowtest
