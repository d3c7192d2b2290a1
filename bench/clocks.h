#pragma once

// Clocks and resource figures of this process, in seconds and megabytes.

namespace bench {

// Steady time, for durations measured here.
double monotonicSeconds();
// Wall-clock time, the clock a child's shell reads with $EPOCHREALTIME.
double realtimeSeconds();
// User plus system CPU time of this process alone, its children not included.
double cpuSecondsOfSelf();
// How often the threads of this process have gone to sleep so far (voluntary context
// switches): each sleep ends in a wakeup.
double sleepsOfSelf();
// The largest resident set this process has had so far.
double peakResidentMegabytes();

} // namespace bench
