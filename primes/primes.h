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

#include <cstdint>
#include <vector>

// Which engine finds the primes: the one picked for the function, or one of
// the two engines alone. The dense engine takes at most 24 variables; above
// that it gives way to the automatic one.
enum class PrimeEngine : std::uint8_t { automatic, dense, recursive };

struct PrimeEngineName {
    const char* name;
    PrimeEngine engine;
};

// Every engine by its name, the automatic one first: the one list that the
// tools, the tests and the benchmark walk.
constexpr PrimeEngineName PRIME_ENGINES[] = {
    {"automatic", PrimeEngine::automatic},
    {"dense", PrimeEngine::dense},
    {"recursive", PrimeEngine::recursive},
};

// Every prime implicant of the function over n variables whose minterm and
// don't-care numbers are given in input order (each cut to its low
// min(n, 32) bits), in the report's order. Throws GenerationCancelled when
// meter says so, and std::bad_alloc; holds nothing after either.
std::vector<MaskCube> primesInReportOrder(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                          const std::vector<std::int32_t>& dontCares,
                                          PrimeEngine engine, WorkMeter& meter);
