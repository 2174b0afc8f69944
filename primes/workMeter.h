#pragma once

// Internal to primes/: how a running generation notices that it is to stop
// and tells how far it has come.
//
// The engines and the order call tickMeter with a rough count of the work
// just done (words scanned, points merged, entries sorted). Every
// CHECK_UNITS units the meter looks at the cancellation flag, and throws
// GenerationCancelled when it is set, and now and then hands the progress
// callback a fraction. Everything a generation holds is in vectors, so the
// throw leaves nothing allocated.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

// Thrown by tickMeter once the cancellation flag is set.
struct GenerationCancelled {
};

// Units of work between two looks at the flag: a few hundred microseconds.
constexpr std::int64_t CHECK_UNITS = std::int64_t{1} << 16;

// The least time between two progress reports, and before the first.
constexpr std::chrono::milliseconds PROGRESS_INTERVAL{250};

struct WorkMeter {
    const std::atomic<bool>* cancel;               // not owned; may be null
    const std::function<void(double)>* progress;   // not owned; null or empty for none
    std::int64_t untilCheck;                       // units left before the next look
    double phaseStart;                             // fraction at which the running phase began
    double phaseWidth;                             // share of the whole the running phase has
    double phaseDone;                              // fraction of the running phase done, 0 to 1
    double reported;                               // the last fraction handed to progress
    std::chrono::steady_clock::time_point started; // of the generation
    std::chrono::steady_clock::time_point lastReport;
};

// A meter that watches cancel (may be null) and calls progress (may be null
// or empty); neither is owned.
WorkMeter makeWorkMeter(const std::atomic<bool>* cancel,
                        const std::function<void(double)>* progress);

// A meter that never stops and reports nothing, for callers without either.
WorkMeter quietWorkMeter();

// Looks at the flag and the clock; throws GenerationCancelled when the flag
// is set.
void checkWorkMeter(WorkMeter& meter);

// Counts units of work done; every CHECK_UNITS of them, checkWorkMeter.
inline void tickMeter(WorkMeter& meter, std::int64_t units)
{
    meter.untilCheck -= units;
    if (meter.untilCheck <= 0) {
        checkWorkMeter(meter);
    }
}

// Starts a phase that takes the given share of the whole, after the phases
// before it.
void startPhase(WorkMeter& meter, double share);

// Sets how much of the running phase is done, 0 to 1; never goes back.
inline void setPhaseDone(WorkMeter& meter, double done)
{
    if (done > meter.phaseDone) {
        meter.phaseDone = done < 1.0 ? done : 1.0;
    }
}
