#pragma once

// Operations on whole lists of cubes that the cube engine and its callers
// share: dropping empty and contained cubes, and the order of the primes'
// text.

#include "../primes/workMeter.h"
#include "cube.h"

#include <cstdint>
#include <vector>

namespace cubes
{

// Replaces list with its non-empty cubes that no other cube contains
// (single-cube containment); of equal cubes one stays. The order of the
// survivors is not kept. Throws GenerationCancelled and std::bad_alloc.
void keepMaximalCubes(CubeList& list, WorkMeter& meter);

// The working storage of keepMaximalCubes, for a caller that calls it many
// times to keep and pass again: the calls then allocate nothing once it has
// grown to their size.
struct MaximalScratch {
    std::vector<std::uint32_t> bits;
    std::vector<std::uint32_t> order;
    std::vector<std::uint64_t> keptWords;
    std::vector<std::uint64_t> firstWords;
};

// keepMaximalCubes in scratch.
void keepMaximalCubes(CubeList& list, WorkMeter& meter, MaximalScratch& scratch);

// Sorts list by the cubes' text, input part first, as bytes: '-' before '0'
// before '1' for an input, '0' before '1' for an output. Throws
// GenerationCancelled and std::bad_alloc.
void sortByText(CubeList& list, WorkMeter& meter);

} // namespace cubes
