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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Thrown by tickMeter once the cancellation flag is set.
struct GenerationCancelled {
};

// Units of work between two looks at the flag: a few hundred microseconds.
constexpr std::int64_t CHECK_UNITS = std::int64_t{1} << 16;

// The least time between two progress reports, and before the first.
constexpr std::chrono::milliseconds PROGRESS_INTERVAL{250};

// The most that a running call reports: 1 comes only from the caller, once
// everything, the last byte written or the last prime visited, is done.
constexpr double RUNNING_FRACTION_CAP = 0.99;

struct WorkMeter {
    const std::atomic<bool>* cancel;               // not owned; may be null
    const std::function<void(double)>* progress;   // not owned; null or empty for none
    std::int64_t untilCheck;                       // units left before the next look
    double phaseStart;                             // fraction at which the running phase began
    double phaseWidth;                             // share of the whole the running phase has
    double phaseDone;                              // fraction of the running phase done, 0 to 1
    double reported;                               // the last fraction handed to progress
    double scale;                                  // multiplies the shares that startPhase gets
    std::chrono::steady_clock::time_point started; // of the generation
    std::chrono::steady_clock::time_point lastReport;
    std::int64_t checks;      // looks at the flag so far
    std::int64_t stopAtCheck; // the look that stops as a set flag would; 0 for none (a test hook)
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

// Hands progress the running fraction once the least time between reports
// has passed since the last; never throws, so that code which must not be
// unwound (a solver's callback) can report too.
void reportProgressIfDue(WorkMeter& meter);

// Starts a phase that takes share times meter.scale of the whole, after the
// phases before it.
void startPhase(WorkMeter& meter, double share);

// Items of a long loop between two ticks: a few hundred microseconds of
// simple steps at most, so that the flag is seen within a millisecond or so.
constexpr std::size_t SLICE_ITEMS = std::size_t{1} << 14;

// Calls work(from, to) on the slices of [0, count), each of at most
// SLICE_ITEMS items, and ticks meter by a slice's items after it.
template <typename Work> void forEachSlice(WorkMeter& meter, std::size_t count, Work work)
{
    for (std::size_t from = 0; from < count; from += SLICE_ITEMS) {
        const std::size_t to = count - from > SLICE_ITEMS ? from + SLICE_ITEMS : count;
        work(from, to);
        tickMeter(meter, static_cast<std::int64_t>(to - from));
    }
}

// The same for a pass that is mostly short, inside a step that its caller
// ticks for: a count of one slice or less runs work(0, count) at once,
// without a tick.
template <typename Work> void forEachSliceIfLong(WorkMeter& meter, std::size_t count, Work work)
{
    if (count <= SLICE_ITEMS) {
        work(std::size_t{0}, count);
        return;
    }
    forEachSlice(meter, count, work);
}

// Resizes items to count, the new items value-initialised slice by slice,
// ticking meter after each: the fresh pages of a list of hundreds of
// megabytes take tens of milliseconds to fill.
template <typename Item>
void resizeInSlices(WorkMeter& meter, std::vector<Item>& items, std::size_t count)
{
    const std::size_t from = items.size();
    if (count <= from) {
        items.resize(count);
        return;
    }
    items.reserve(count);
    forEachSlice(meter, count - from,
                 [&](std::size_t, std::size_t to) { items.resize(from + to); });
}

// Sets how much of the running phase is done, 0 to 1; never goes back.
inline void setPhaseDone(WorkMeter& meter, double done)
{
    if (done > meter.phaseDone) {
        meter.phaseDone = done < 1.0 ? done : 1.0;
    }
}
