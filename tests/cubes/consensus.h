#pragma once

// The multi-output primes of a small cover by iterated consensus: the
// second plain method of the cube engine's tests, for any number of inputs.
//
// Two cubes a and b give at most one new implicant: with exactly one input
// at which they have no point in common, (a n b with that input free,
// Oa n Ob), when Oa n Ob is not empty; with none, (a n b, Oa u Ob). Adding
// every such implicant that no cube of the list contains, and dropping the
// cubes it contains, until no pair gives a new one, leaves every prime and
// nothing else.

#include "../../cubes/cube.h"
#include "../../primes/workMeter.h"

namespace cubes
{

// Every multi-output prime of cover (no empty cube), in no particular order.
// The work grows with the square of the primes. Throws GenerationCancelled
// and std::bad_alloc.
CubeList primesByConsensus(const CubeList& cover, WorkMeter& meter);

} // namespace cubes
