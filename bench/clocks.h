#pragma once

// Clocks and resource figures of this process, in seconds and megabytes.

namespace bench {

// Steady time, for durations measured here.
double monotonicSeconds();
// Wall-clock time, the clock a child's shell reads with $EPOCHREALTIME.
double realtimeSeconds();
// User plus system CPU time of this process alone, its children not included.
double cpuSecondsOfSelf();
// The largest resident set this process has had so far.
double peakResidentMegabytes();

} // namespace bench
