#pragma once

// Prime implicant generation: every prime implicant of the minterms and
// don't-cares of a function, in the report's order.
//
// The order is the one that the tabular method leaves when it combines the
// terms generation by generation: the last generation first; within a
// generation the group with the most 1s first; within a group the order in
// which its terms entered it. The primes themselves are found without
// building the generations.

#include "maskCube.h"
#include "workMeter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Which engine finds the primes: the one picked for the function, or one of
// the two engines alone. The dense engine takes at most 24 variables; above
// that it gives way to the automatic one. The public enumerations mirror
// these values (checked where they meet, in api/).
enum class PrimeEngine : std::uint8_t { automatic, dense, recursive };

// Runs an engine on the points of a function, each cut to its low width
// bits and sorted ascending, and returns its distinct primes in no
// particular order (the contract in engines.h).
using PrimeEngineRun = std::vector<MaskCube> (*)(const std::vector<std::uint32_t>& points,
                                                 std::int32_t width, WorkMeter& meter);

// The entry points of the table below (engines.h has the engines behind
// them): the automatic pick, the dense walk alone (the automatic engine above
// its width), and the recursion alone.
std::vector<MaskCube> automaticPrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      WorkMeter& meter);
std::vector<MaskCube> denseAlonePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                       WorkMeter& meter);
std::vector<MaskCube> recursiveAlonePrimes(const std::vector<std::uint32_t>& points,
                                           std::int32_t width, WorkMeter& meter);

struct PrimeEngineName {
    const char* name;
    PrimeEngine engine;
    PrimeEngineRun run;
};

// Every engine by its name, its value and the function that runs it, the
// automatic one first, in the order of the values: the one list that the
// tools, the tests and the benchmark walk.
constexpr PrimeEngineName PRIME_ENGINES[] = {
    {"automatic", PrimeEngine::automatic, automaticPrimes},
    {"dense", PrimeEngine::dense, denseAlonePrimes},
    {"recursive", PrimeEngine::recursive, recursiveAlonePrimes},
};

constexpr std::size_t PRIME_ENGINE_COUNT = sizeof(PRIME_ENGINES) / sizeof(PRIME_ENGINES[0]);

// The row of engine, or null for a value outside the table.
constexpr const PrimeEngineName* primeEngineEntry(PrimeEngine engine)
{
    return static_cast<std::size_t>(engine) < PRIME_ENGINE_COUNT
               ? &PRIME_ENGINES[static_cast<std::size_t>(engine)]
               : nullptr;
}

static_assert(primeEngineEntry(PrimeEngine::automatic)->engine == PrimeEngine::automatic &&
                  primeEngineEntry(PrimeEngine::dense)->engine == PrimeEngine::dense &&
                  primeEngineEntry(PrimeEngine::recursive)->engine == PrimeEngine::recursive,
              "PRIME_ENGINES lists the engines in the order of their values");

// Every prime implicant of the function over n variables whose minterm and
// don't-care numbers are given in input order (each cut to its low
// min(n, 32) bits), in the report's order. Throws GenerationCancelled when
// meter says so, and std::bad_alloc; holds nothing after either.
std::vector<MaskCube> primesInReportOrder(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                          const std::vector<std::int32_t>& dontCares,
                                          PrimeEngine engine, WorkMeter& meter);

// Receives primes in the report's order, a block of count at first at a
// time; the block is valid during the call only.
using PrimeBlocks = std::function<void(const MaskCube* first, std::size_t count)>;

// The same primes handed to release a block at a time as the order makes
// each final, without a list of them all: memory stays what the engine and
// the order themselves need. What release throws passes through, and the
// call holds nothing after it.
void releasePrimesInReportOrder(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                const std::vector<std::int32_t>& dontCares, PrimeEngine engine,
                                WorkMeter& meter, const PrimeBlocks& release);
