#pragma once

// Internal to cover/: a cube of inputs split against a list of cubes until
// each piece either lies inside some of them or meets none, the step that
// both the matrix and the check take. Only input parts matter here: the
// callers pick the cubes of one output first.

#include "../cubes/cube.h"

#include <cstdint>
#include <vector>

// A piece of a cube, and the cubes of the list that meet it.
struct SplitPiece {
    std::vector<std::uint64_t> inputs; // shape.inputWords words
    std::vector<std::int32_t> meeting; // ascending indices into the list
};

// The index of the lowest set bit of a non-zero word.
std::int32_t lowestBitIndex(std::uint64_t word);

// Whether the input parts of a and b share a point.
bool inputsMeet(const cubes::CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b);

// Whether the input part of a contains that of b.
bool inputsContain(const cubes::CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b);

// The input that piece leaves free and most of its meeting cubes that do not
// contain it bind, or -1 when every meeting cube contains the piece. binding
// is the caller's scratch, list.shape.inputs counts that the call overwrites.
std::int32_t splitInputOf(const cubes::CubeList& list, const SplitPiece& piece,
                          std::vector<std::int32_t>& binding);

// The two halves of piece on input (0 first, then 1), each with the cubes
// of its parent that meet it. Reads piece; keeps no pointer to it.
void splitPiece(const cubes::CubeList& list, const SplitPiece& piece, std::int32_t input,
                SplitPiece& zero, SplitPiece& one);
