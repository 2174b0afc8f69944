// The cover layer's function of a PLA's cover: its sets by cubes from pla/,
// the primes from the cube engine.

#include "../cubes/cubePrimes.h"
#include "../pla/cubeFunction.h"
#include "coverFunction.h"

// Splits a PLA cover into ON and don't-care cubes and finds the primes over their union, handing
// on and dontCare to problem only once the prime search has stayed within maxPrimes.
pimgen::Status coverProblemFrom(const pimgen::Cover& cover, std::int64_t maxPrimes,
                                WorkMeter& meter, CoverProblem& problem)
{
    if (cover.inputs < 0 || cover.inputs > COVER_MAX_INPUTS || cover.outputs < 0) {
        return pimgen::Status::variableCountOutOfRange;
    }
    CubeFunction function;
    std::string message;
    if (!cubeFunctionFromCover(cover, meter, function, message)) {
        return pimgen::Status::formatError;
    }
    // A copy, because function.on is still needed alone below. Cubes lie one after another in
    // words, so appending the words joins the two sets.
    cubes::CubeList onAndDontCare = function.on;
    onAndDontCare.words.insert(onAndDontCare.words.end(), function.dontCare.words.begin(),
                               function.dontCare.words.end());
    if (!cubes::findCubePrimes(onAndDontCare, maxPrimes, meter, problem.primes)) {
        return pimgen::Status::limitReached;
    }
    problem.on = std::move(function.on);
    problem.dontCare = std::move(function.dontCare);
    return pimgen::Status::ok;
}
