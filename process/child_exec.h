#pragma once

namespace process {

// Everything the new child needs after fork, prepared beforehand by the parent: between fork and
// exec only async-signal-safe calls may run, so nothing here may be allocated or looked up late.
struct ExecPlan {
    const char* path = nullptr;
    char* const* argv = nullptr; // null-terminated
    int input = -1;              // becomes the child's fd 0
    int output = -1;             // becomes the child's fd 1
    int error = -1;              // becomes the child's fd 2 (may be the same as output)
    int highestFd = -1;          // upper bound for closing descriptors if close_range is missing
    int report = -1; // above 2, close-on-exec: gets the errno of a step or exec that failed
};

// Runs in the child between fork and exec: gives it default signal handling, an empty signal
// mask, a process group of its own, the three streams of the plan as 0, 1 and 2 and no other
// descriptor but the report pipe, then executes the program. When any step or the exec fails, the
// errno value goes to the report pipe and the child ends with status 127; a successful exec
// closes the pipe, so the parent reads its end.
[[noreturn]] void execChild(const ExecPlan& plan) noexcept;

} // namespace process
