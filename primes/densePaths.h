#pragma once

// Internal to primes/: the two builds of the dense engine's hot loops, so that
// the tests can hold them against each other. The portable one is plain C++
// for every target; on x86-64 under GCC and Clang the same loops are compiled
// a second time for AVX2. densePrimes takes the AVX2 one when the CPU runs it.

#include "engines.h"

#include <cstdint>
#include <vector>

enum class DensePath : std::uint8_t { portable, avx2 };

// Whether this build has path and this CPU runs it (portable always does).
bool densePathRuns(DensePath path);

// densePrimes on the loops of path; a path that does not run here falls back
// to the portable one.
std::vector<MaskCube> densePrimesOn(DensePath path, const std::vector<std::uint32_t>& points,
                                    std::int32_t width, WorkMeter& meter);
