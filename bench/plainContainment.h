#pragma once

// Whether a cube of inputs lies inside a cover of input cubes, the plain
// way: the cofactor of the cover by the cube, then the unate recursion for
// a tautology. No cube engine and no complement is involved, so that the
// prime checker leans on nothing it checks.
//
// The cubes are input parts alone, in the layout of cubes/cube.h: a
// CubeList whose shape has inputs and no output, so that a cube is
// shape.inputWords words.

#include "../cubes/cube.h"

#include <cstdint>
#include <vector>

namespace plainContainment
{

// Working memory of the recursion, kept from call to call; one per thread.
struct Scratch {
    std::vector<std::uint64_t> stack; // the cofactors of every level, deepest last
};

// Whether every point of cube lies in some cube of cover (of input cubes).
// Reads both; keeps no pointer to either.
bool cubeInsideCover(const cubes::CubeList& cover, const std::uint64_t* cube, Scratch& scratch);

// The same with the cover given as the cubes at the indices of chosen.
bool cubeInsideChosen(const cubes::CubeList& cover, const std::vector<std::uint32_t>& chosen,
                      const std::uint64_t* cube, Scratch& scratch);

// Whether the input part of a contains the input part of b.
bool inputsContain(std::int32_t inputWords, const std::uint64_t* a, const std::uint64_t* b);

// Whether the input parts of a and b share a point.
bool inputsMeet(std::int32_t inputWords, const std::uint64_t* a, const std::uint64_t* b);

} // namespace plainContainment
