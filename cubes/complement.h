#pragma once

// The complement of a cover of cubes, by cubes.

#include "../primes/workMeter.h"
#include "cube.h"

namespace cubes
{

// A cover (of cover.shape) of every (point, output) pair that no cube of
// cover covers: for each output j, the points outside the union of the
// cubes listed under j. No two of its cubes need be disjoint. Throws
// GenerationCancelled when meter says so, and std::bad_alloc.
CubeList complementCover(const CubeList& cover, WorkMeter& meter);

} // namespace cubes
