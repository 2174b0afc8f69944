#pragma once

// The complement of a cover of cubes, and whether a cover holds a cube or
// another cover, by cubes: cofactors and the unate recursion, never points,
// so any number of inputs works.

#include "../primes/workMeter.h"
#include "cube.h"

namespace cubes
{

// A cover (of cover.shape) of every (point, output) pair that no cube of
// cover covers: for each output j, the points outside the union of the
// cubes listed under j. No two of its cubes need be disjoint, no two have
// equal input parts (their outputs are merged into one cube), and none is
// empty. Throws GenerationCancelled when meter says so, and std::bad_alloc.
CubeList complementCover(const CubeList& cover, WorkMeter& meter);

// Whether every (point, output) pair of cube (of cover.shape) is covered by
// cover. An empty cube (an empty input or no output) is always inside.
// Throws GenerationCancelled when meter says so, and std::bad_alloc.
bool coverContainsCube(const CubeList& cover, const std::uint64_t* cube, WorkMeter& meter);

// Whether every cube of inner (of cover.shape) is inside cover. Throws
// GenerationCancelled when meter says so, and std::bad_alloc.
bool coverContainsCover(const CubeList& cover, const CubeList& inner, WorkMeter& meter);

} // namespace cubes
