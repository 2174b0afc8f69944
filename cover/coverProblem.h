#pragma once

// A minimum cover as a covering problem: the matrix of a function and its
// primes, the classes of the primes, and the check that a chosen cover is
// the function's before anyone sees it.
//
// A function is given by cubes of one shape (cubes/cube.h): ON cubes and
// don't-care cubes, each listed under the outputs of its output part. Its
// primes are cubes of the same shape; prime k is column k. A row is a set
// of ON (point, output) pairs that exactly the same primes cover, found by
// splitting cubes, never by listing points, so any number of inputs works.
// The OFF-set plays no part: a prime lies inside ON u DC by definition. A
// pair both ON and don't-care is a don't-care: it needs no cover.

#include "../cubes/cube.h"
#include "../primes/workMeter.h"
#include "covering.h"

#include <cstdint>
#include <string>
#include <vector>

// How building the matrix ends.
enum class MatrixOutcome : std::uint8_t {
    built,       // every ON pair is in a row
    uncoveredOn, // some ON pair lies in no prime: the primes are not the function's
};

// Fills matrix from the ON and don't-care cubes and the primes (one shape):
// columns are the primes in their order, columnCost the input literals of
// each (the inputs it binds to 0 or 1), rows the ON pairs outside DC grouped
// by the primes that cover them, identical rows merged, in no promised
// order. The primes must be implicants of ON u DC (an essential prime is
// found first by a point that no other prime or don't-care cube covers).
// A column that is a row alone is essential; every other row that
// holds an essential column is left out, since that column covers it in
// every cover (the classes of primeClassesOf stay the same). Throws
// GenerationCancelled when meter says so, and std::bad_alloc.
MatrixOutcome coverMatrixFrom(const cubes::CubeList& on, const cubes::CubeList& dontCare,
                              const cubes::CubeList& primes, WorkMeter& meter,
                              CoveringMatrix& matrix);

// The input literals of cube: its inputs that hold 0 or 1.
std::int32_t inputLiterals(const cubes::CubeShape& shape, const std::uint64_t* cube);

// Whether every chosen cube is an implicant (inside ON u DC for each output
// of its output part) and the chosen cubes together cover every ON pair
// outside DC.
// When not, fills problem with one line naming the first fault found.
// Decided by cubes. Throws GenerationCancelled and std::bad_alloc.
bool coverIsCorrect(const cubes::CubeList& on, const cubes::CubeList& dontCare,
                    const cubes::CubeList& chosen, WorkMeter& meter, std::string& problem);

// What a prime is for the covering problem.
enum class PrimeClass : std::uint8_t {
    essential,          // the only prime of some ON pair: every cover has it
    totallyRedundant,   // every pair it covers is covered by essential primes
    partiallyRedundant, // neither: whether a cover needs it depends on the others chosen
};

// The class of every column of matrix, by column.
std::vector<PrimeClass> primeClassesOf(const CoveringMatrix& matrix);
