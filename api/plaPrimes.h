#pragma once

// The PLA calls of the library as the pimgen-pla command uses them: on the
// engines' cube lists, so that a large answer is never held as text twice.
// The public calls of include/pimgen/pla.hpp wrap these.

#include "../cubes/cube.h"
#include "../include/pimgen/pla.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Replaces primes with the multi-output primes of cover, sorted by their
// text (see findCubePrimes). Status::badArgument for a cover whose cubes do
// not fit its counts and characters, formatError (message filled) for a
// point both ON and OFF, limitReached, cancelled and outOfMemory; primes is
// empty after a failure.
pimgen::Status multiOutputPrimeCubes(const pimgen::Cover& cover, const pimgen::Options& options,
                                     cubes::CubeList& primes, std::string& message);

// Replaces primes with one list per output of outputs (indices into cover's
// outputs, in the order given): that output's own primes, in a list of one
// output, sorted as above. options.maxPrimes bounds the primes of all the
// lists together. Fails as multiOutputPrimeCubes does.
pimgen::Status eachOutputPrimeCubes(const pimgen::Cover& cover,
                                    const std::vector<std::int32_t>& outputs,
                                    const pimgen::Options& options,
                                    std::vector<cubes::CubeList>& primes, std::string& message);

// The cover with only the outputs listed (indices, in that order): their
// characters, names and phases; a cube left with no output is kept. With
// withCubes false, the header alone (no cubes).
pimgen::Cover coverOfOutputs(const pimgen::Cover& cover, const std::vector<std::int32_t>& outputs,
                             bool withCubes = true);
