// Generation: the input terms as points, the primes from an engine, and the
// primes in the report's order.

#include "engines.h"
#include "primes.h"

#include <utility>

namespace
{

// The engine's share of the progress; the order takes the rest.
constexpr double ENGINE_SHARE = 0.8;

// The points of the function and its primes from the engine, with the
// engine's share of the progress.
std::vector<MaskCube> enginePrimes(const InputIndex& index, PrimeEngine engine, WorkMeter& meter)
{
    const PrimeEngineName* const entry = primeEngineEntry(engine);
    const PrimeEngineRun run = entry != nullptr ? entry->run : automaticPrimes;
    startPhase(meter, ENGINE_SHARE);
    return run(index.points, index.width, meter);
}

} // namespace

std::vector<MaskCube> denseAlonePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                       WorkMeter& meter)
{
    return width <= DENSE_MAX_WIDTH ? densePrimes(points, width, meter)
                                    : automaticPrimes(points, width, meter);
}

std::vector<MaskCube> recursiveAlonePrimes(const std::vector<std::uint32_t>& points,
                                           std::int32_t width, WorkMeter& meter)
{
    return recursivePrimes(points, width, nullptr, meter);
}

std::vector<MaskCube> primesInReportOrder(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                          const std::vector<std::int32_t>& dontCares,
                                          PrimeEngine engine, WorkMeter& meter)
{
    InputIndex index = makeInputIndex(n, minterms, dontCares, meter);
    if (index.points.empty()) {
        return {};
    }
    std::vector<MaskCube> primes = enginePrimes(index, engine, meter);
    startPhase(meter, 1.0 - ENGINE_SHARE);
    return reportOrder(index, std::move(primes), meter);
}

void releasePrimesInReportOrder(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                const std::vector<std::int32_t>& dontCares, PrimeEngine engine,
                                WorkMeter& meter, const PrimeBlocks& release)
{
    InputIndex index = makeInputIndex(n, minterms, dontCares, meter);
    if (index.points.empty()) {
        return;
    }
    std::vector<MaskCube> primes = enginePrimes(index, engine, meter);
    startPhase(meter, 1.0 - ENGINE_SHARE);
    releaseInReportOrder(index, std::move(primes), meter, release);
}
