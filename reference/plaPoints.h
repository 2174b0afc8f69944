#pragma once

// The plain way to a PLA's sets and multi-output primes, point by point:
// the oracle that the PLA tests and the fuzzer compare the cube calls with.
// Exponential in the inputs (3^n cubes, 2^n points each): for small covers
// only.

#include <cstdint>
#include <pimgen/pla.hpp>
#include <string>
#include <vector>

// What a (point, output) pair of a cover is.
enum class PointSet { on, dontCare, off };

// The set of point (input 0 its most significant bit) for output, by the
// rules of the type and the phase (pla/cubeFunction.h states them) read one
// point at a time. A point listed both ON and OFF counts as ON.
PointSet pointSetOf(const pimgen::Cover& cover, std::uint32_t point, std::int32_t output);

// Every multi-output prime of cover as "inputs outputs" (a space between;
// outputs '1' for each output listed), found by trying every input cube:
// its outputs are those whose points it holds are none OFF, and it is prime
// when no cube with one literal fewer has the same outputs. Sorted as
// bytes. For at most 12 inputs.
std::vector<std::string> primesByPoints(const pimgen::Cover& cover);
