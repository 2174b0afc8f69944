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

struct ProblemDescription;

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

// The input terms as the engines and the order see them.
struct InputIndex {
    std::int32_t width;                  // min(n, 32), 0 for no variables
    std::vector<std::uint32_t> points;   // distinct masks of all input terms, ascending
    std::vector<std::int32_t> runStart;  // per point and one more: its first entry in byPoint
    std::vector<std::int32_t> byPoint;   // input positions (minterms, then don't-cares, from 0),
                                         // ascending by point and within a point
    std::vector<std::int32_t> lastInput; // per point: the last input position with its mask
    std::vector<std::int32_t> table;     // per mask where that pays: lastInput, -1 for no point
};

// Reads the ones of every minterm and don't-care of description (nodes
// without a cube take no part).
InputIndex makeInputIndex(const ProblemDescription* description);

// Pushes the primes onto description's primes list in the report's order
// (primeOrder.cpp), each as a new node and cube that primes owns, and
// raises primeCount for each. primes holds each prime once; a prime without
// dashes is listed once for every input term with its mask.
// Adds a table of last positions to index where that pays.
void pushPrimesInReportOrder(ProblemDescription* description, InputIndex& index,
                             const std::vector<MaskCube>& primes);
