// Generation: the input terms as points, the primes from an engine, and the
// prime list in the report's order.

#include "../terms/terms.h"
#include "engines.h"
#include "primes.h"

namespace
{

std::vector<MaskCube> runEngine(PrimeEngine engine, const InputIndex& index)
{
    if (engine == PrimeEngine::dense && index.width <= DENSE_MAX_WIDTH) {
        return densePrimes(index.points, index.width);
    }
    if (engine == PrimeEngine::recursive) {
        return recursivePrimes(index.points, index.width, false);
    }
    return findPrimes(index.points, index.width);
}

} // namespace

void generatePrimesWith(ProblemDescription* description, PrimeEngine engine)
{
    if (description == nullptr) {
        return;
    }
    InputIndex index = makeInputIndex(description);
    if (index.points.empty()) {
        return;
    }
    pushPrimesInReportOrder(description, index, runEngine(engine, index));
}

void generatePrimes(ProblemDescription* description)
{
    generatePrimesWith(description, PrimeEngine::chosen);
}
