// Generation: the input terms as points, the primes from an engine, and the
// primes in the report's order.

#include "engines.h"
#include "primes.h"

#include <utility>

namespace
{

// The engine's share of the progress; the order takes the rest.
constexpr double ENGINE_SHARE = 0.8;

std::vector<MaskCube> runEngine(PrimeEngine engine, const InputIndex& index, WorkMeter& meter)
{
    if (engine == PrimeEngine::dense && index.width <= DENSE_MAX_WIDTH) {
        return densePrimes(index.points, index.width, meter);
    }
    if (engine == PrimeEngine::recursive) {
        return recursivePrimes(index.points, index.width, false, meter);
    }
    return automaticPrimes(index.points, index.width, meter);
}

} // namespace

std::vector<MaskCube> primesInReportOrder(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                          const std::vector<std::int32_t>& dontCares,
                                          PrimeEngine engine, WorkMeter& meter)
{
    InputIndex index = makeInputIndex(n, minterms, dontCares, meter);
    if (index.points.empty()) {
        return {};
    }
    startPhase(meter, ENGINE_SHARE);
    std::vector<MaskCube> primes = runEngine(engine, index, meter);
    startPhase(meter, 1.0 - ENGINE_SHARE);
    return reportOrder(index, std::move(primes), meter);
}
