/*
 * Does the slow part of tickMeter once its units run out: cancellation comes first, as a throw,
 * then a progress report limited by time, whose fraction startPhase lays out phase by phase.
 */
#include "workMeter.h"

WorkMeter makeWorkMeter(const std::atomic<bool>* cancel,
                        const std::function<void(double)>* progress)
{
    const auto now = std::chrono::steady_clock::now();
    // An empty function counts as none, since calling it would throw.
    const bool reports = progress != nullptr && *progress;
    return WorkMeter{
        cancel, reports ? progress : nullptr, CHECK_UNITS, 0.0, 0.0, 0.0, 0.0, 1.0, now, now, 0, 0};
}

WorkMeter quietWorkMeter()
{
    return makeWorkMeter(nullptr, nullptr);
}

void checkWorkMeter(WorkMeter& meter)
{
    // Units beyond the limit are dropped, not carried over.
    meter.untilCheck = CHECK_UNITS;
    ++meter.checks;
    if ((meter.cancel != nullptr && meter.cancel->load(std::memory_order_relaxed)) ||
        meter.checks == meter.stopAtCheck) {
        throw GenerationCancelled{};
    }
    reportProgressIfDue(meter);
}

void reportProgressIfDue(WorkMeter& meter)
{
    if (meter.progress == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - meter.lastReport < PROGRESS_INTERVAL) {
        return;
    }
    meter.lastReport = now;
    // With phaseStart 0.5, phaseWidth 0.2 and phaseDone 0.5 this gives 0.6; a fraction below the
    // last one repeats that one, so progress never falls.
    const double done = meter.phaseStart + meter.phaseWidth * meter.phaseDone;
    const double fraction = done < RUNNING_FRACTION_CAP ? done : RUNNING_FRACTION_CAP;
    if (fraction > meter.reported) {
        meter.reported = fraction;
    }
    (*meter.progress)(meter.reported);
}

void startPhase(WorkMeter& meter, double share)
{
    // A new meter has width 0, so the first phase starts at 0; after a share of 0.3 at scale 1,
    // the second starts at 0.3.
    meter.phaseStart += meter.phaseWidth; // the phase before has ended
    meter.phaseWidth = share * meter.scale;
    meter.phaseDone = 0.0;
    checkWorkMeter(meter);
}
