#pragma once

// Internal to primes/: the prime engines and the one contract they share.
//
// A function is handed to an engine as its points: the distinct minterms and
// don't-cares, each cut to its low `width` bits (width = min(n, 32): only the
// low 32 bits of a number exist), sorted ascending. An engine returns the
// distinct prime implicants of that set as (ones, dashes) masks over the same
// bits, in no particular order. Bit b of a mask stands for text position
// n - 1 - b. The report's order is made by primeOrder.cpp alone.

#include <cstdint>
#include <vector>

struct MaskCube {
    std::uint32_t ones;   // bits that hold CODE_ONE; never a bit of dashes
    std::uint32_t dashes; // bits that hold CODE_DASH
};

// The widest function the dense engine takes: (width + 1) bitmaps of
// 2^width bits, one per depth of its walk, stay within 50 MB.
constexpr std::int32_t DENSE_MAX_WIDTH = 24;

// Bitmap walk over the dash sets; width at most DENSE_MAX_WIDTH.
std::vector<MaskCube> densePrimes(const std::vector<std::uint32_t>& points, std::int32_t width);

// Shannon expansion on the highest variable, on sorted point arrays. With
// denseLeaves set, sub-functions that suit it go to densePrimes; without, the
// recursion runs alone (for tests and the benchmark).
std::vector<MaskCube> recursivePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      bool denseLeaves);

// The engine the tool uses: picks an engine for the function, or per
// sub-function.
std::vector<MaskCube> findPrimes(const std::vector<std::uint32_t>& points, std::int32_t width);
