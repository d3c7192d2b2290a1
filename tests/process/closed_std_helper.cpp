// Runs a child from a program that was started with some of its standard streams closed, and
// writes the child's output, or the start error, to the descriptor named by its argument.

#include "process/child_process.h"

#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string runChild() {
    std::optional<process::ChildProcess> started;
    try {
        started.emplace("/bin/bash",
                        std::vector<std::string>{"-c", "echo out; echo err >&2; "
                                                       "timeout 10 cat; echo "
                                                       "\"cat=$?\"; ls /proc/self/fd"});
    } catch (const process::StartError& error) {
        return std::string("start failed: ") + error.what();
    }
    process::ChildProcess& child = *started;
    std::string output;
    char buffer[2048];
    for (int got; (got = child.read(buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(got));
    }
    for (int waited = 0; child.running(); ++waited) {
        if (waited == 30000) {
            return output + "child still running after 30 s";
        }
        ::usleep(1000);
    }
    return output;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const int report = std::stoi(argv[1]);
    const std::string output = runChild();
    return ::write(report, output.data(), output.size()) == static_cast<ssize_t>(output.size()) ? 0
                                                                                                : 1;
}
