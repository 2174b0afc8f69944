#pragma once

// Internal to api/: a function as the cover layer takes it, made from a
// description's minterms or from a PLA's cover, and the calls that both
// kinds share.

#include "../cubes/cube.h"
#include "../include/pimgen/cover.hpp"
#include "../primes/workMeter.h"

// The largest input count of a cover call: a cube of so many inputs is
// 2 KiB, and a check splits one per input at most.
constexpr std::int32_t COVER_MAX_INPUTS = 1 << 13;

// A function and its multi-output primes, all of one shape.
struct CoverProblem {
    cubes::CubeList on;       // the ON pairs
    cubes::CubeList dontCare; // the pairs that may be either
    cubes::CubeList primes;   // sorted by text, input part first ('-' before '0' before '1')
};

// Fills problem from a PLA's cover: its function after type and phase, and
// its multi-output primes. Returns formatError for a cover with a point both
// ON and OFF, limitReached past maxPrimes. Throws GenerationCancelled and
// std::bad_alloc.
pimgen::Status coverProblemFrom(const pimgen::Cover& cover, std::int64_t maxPrimes,
                                WorkMeter& meter, CoverProblem& problem);

// The text of cube: its inputs as '0', '1', '-' and its outputs as '1', '0'.
pimgen::Cube textCubeOf(const cubes::CubeShape& shape, const std::uint64_t* cube);
