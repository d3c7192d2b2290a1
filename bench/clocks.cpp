/*
 * Reads the system clocks and this process's getrusage record and turns them into plain doubles.
 * Both secondsOf overloads add the scaled fraction to the whole seconds, so 2 s and 500000 µs give
 * 2.5.
 */
#include "bench/clocks.h"

#include <sys/resource.h>
#include <time.h>

namespace bench {

namespace {

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

rusage usageOfSelf() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

} // namespace

double monotonicSeconds() {
    return secondsOf(CLOCK_MONOTONIC);
}

double realtimeSeconds() {
    return secondsOf(CLOCK_REALTIME);
}

double cpuSecondsOfSelf() {
    // One snapshot supplies both parts, so that user and system time belong to the same moment.
    const rusage usage = usageOfSelf();
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

double sleepsOfSelf() {
    return static_cast<double>(usageOfSelf().ru_nvcsw);
}

double peakResidentMegabytes() {
    // Linux counts ru_maxrss in kilobytes.
    return static_cast<double>(usageOfSelf().ru_maxrss) / 1024.0;
}

} // namespace bench
