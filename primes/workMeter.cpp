/*
 * Sets up the meter and does its occasional work, reached from tickMeter when the countdown runs
 * out and from startPhase at each phase boundary.
 */
#include "workMeter.h"

WorkMeter makeWorkMeter(const std::atomic<bool>* cancel,
                        const std::function<void(double)>* progress)
{
    const auto now = std::chrono::steady_clock::now();
    // An empty std::function throws when called, so it becomes null here and checkWorkMeter need
    // only test the pointer.
    const bool reports = progress != nullptr && *progress;
    return WorkMeter{cancel, reports ? progress : nullptr, CHECK_UNITS, 0.0, 0.0, 0.0, 0.0, now,
                     now};
}

WorkMeter quietWorkMeter()
{
    return makeWorkMeter(nullptr, nullptr);
}

void checkWorkMeter(WorkMeter& meter)
{
    // Units overshot by a large tick are dropped, not carried over.
    meter.untilCheck = CHECK_UNITS;
    if (meter.cancel != nullptr && meter.cancel->load(std::memory_order_relaxed)) {
        throw GenerationCancelled{};
    }
    if (meter.progress == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - meter.lastReport < PROGRESS_INTERVAL) {
        return;
    }
    meter.lastReport = now;
    const double fraction = meter.phaseStart + meter.phaseWidth * meter.phaseDone;
    if (fraction > meter.reported) {
        meter.reported = fraction;
    }
    (*meter.progress)(meter.reported);
}

void startPhase(WorkMeter& meter, double share)
{
    // Shares 0.3 then 0.7 give starts 0 and 0.3, as the initial width is 0.
    meter.phaseStart += meter.phaseWidth; // the phase before has ended
    meter.phaseWidth = share;
    meter.phaseDone = 0.0;
    checkWorkMeter(meter);
}
