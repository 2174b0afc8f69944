#pragma once

// The cube engine: every multi-output prime implicant of a function given
// as cubes, without expanding it to points, for any number of inputs.

#include "../primes/workMeter.h"
#include "cube.h"

#include <cstdint>

namespace cubes
{

// Replaces primes (of onAndDontCare.shape) with every multi-output prime of
// the function whose ON- and don't-care points together are the points of
// onAndDontCare (any list of cubes: copies, overlaps and empty cubes
// allowed). The primes come sorted by their text, input part first, as
// bytes: '-' before '0' before '1'. Returns false, leaving primes empty, when
// maxPrimes is not 0 and there are more primes than that. Throws
// GenerationCancelled when meter says so, and std::bad_alloc; holds nothing
// after either.
bool findCubePrimes(const CubeList& onAndDontCare, std::int64_t maxPrimes, WorkMeter& meter,
                    CubeList& primes);

} // namespace cubes
