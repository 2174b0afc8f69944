#pragma once

// Operations on whole lists of cubes that the cube engine and its callers
// share: dropping empty and contained cubes, and the order of the primes'
// text.

#include "../primes/workMeter.h"
#include "cube.h"

namespace cubes
{

// Replaces list with its non-empty cubes that no other cube contains
// (single-cube containment); of equal cubes one stays. The order of the
// survivors is not kept. Throws GenerationCancelled and std::bad_alloc.
void keepMaximalCubes(CubeList& list, WorkMeter& meter);

// Sorts list by the cubes' text, input part first, as bytes: '-' before '0'
// before '1' for an input, '0' before '1' for an output. Throws
// GenerationCancelled and std::bad_alloc.
void sortByText(CubeList& list, WorkMeter& meter);

} // namespace cubes
