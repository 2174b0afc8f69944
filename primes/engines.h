#pragma once

// Internal to primes/: the prime engines and the one contract they share.
//
// A function is handed to an engine as its points: the distinct minterms and
// don't-cares, each cut to its low `width` bits (width = min(n, 32): only the
// low 32 bits of a number exist), sorted ascending. An engine returns the
// distinct prime implicants of that set as (ones, dashes) masks over the same
// bits, in no particular order. Bit b of a mask stands for text position
// n - 1 - b. The report's order is made by primeOrder.cpp alone.
//
// Every engine ticks the work meter it is handed, which throws
// GenerationCancelled when the call is to stop; an engine holds its working
// state in vectors only, so nothing is left behind.

#include "pointRuns.h"
#include "primes.h"
#include "workMeter.h"

#include <cstdint>
#include <vector>

// The widest function the dense engine takes. Its bitmaps take less than two
// of 2^width bits (4 MiB at 24); what bounds it is time: each dash set of d
// dashes costs passes over 2^(width - d) bits.
constexpr std::int32_t DENSE_MAX_WIDTH = 24;

// Sub-functions of this many variables or fewer fill one 64-bit word: the
// recursion solves them there, and the dense walk never gets them.
constexpr std::int32_t WORD_WIDTH = 6;

// Bitmap walk over the dash sets; width at most DENSE_MAX_WIDTH.
std::vector<MaskCube> densePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                  WorkMeter& meter);

// Shannon expansion on the highest variable, on sorted point arrays.
// Sub-functions that preferDense picks go to denseLeaves when it is not
// null; with null, the recursion runs alone.
std::vector<MaskCube> recursivePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      PrimeEngineRun denseLeaves, WorkMeter& meter);

// The engine pick for a sub-function f over v variables whose halves hold
// lowSize and highSize points, commonSize of them in both: true when the
// dense walk is the faster way to its primes (pickEngine.cpp).
bool preferDense(PointSpan f, std::size_t lowSize, std::size_t highSize, std::size_t commonSize,
                 std::int32_t v);

// The automatic engine (automaticPrimes, declared in primes.h) picks the
// dense walk, the recursion alone (unions of cubes, sparse and monotone
// functions), or the recursion that picks again for each sub-function, for
// the whole function (pickEngine.cpp).
enum class WholePick { dense, recursionWithDenseParts, recursionAlone };

// The pick for the whole function f: its points sorted, distinct and equal
// above bit v, at least two of them.
WholePick pickForWhole(PointSpan f, std::int32_t v);

// The input terms as the engines and the order see them. Without copies
// (no mask twice) runStart and lastInput are empty: point p is entry p of
// byPoint alone; read them through firstEntry and lastInputOf.
struct InputIndex {
    std::int32_t width;                  // min(n, 32), 0 for no variables
    std::vector<std::uint32_t> points;   // distinct masks of all input terms, ascending
    std::vector<std::int32_t> runStart;  // per point and one more: its first entry in byPoint
    std::vector<std::int32_t> byPoint;   // input positions (minterms, then don't-cares, from 0),
                                         // ascending by point and within a point
    std::vector<std::int32_t> lastInput; // per point: the last input position with its mask
    std::vector<std::int32_t> table;     // per mask where that pays: lastInput, -1 for no point
};

// The first entry in byPoint of point (up to the number of points: then one
// past the last entry).
inline std::int32_t firstEntry(const InputIndex& index, std::size_t point)
{
    return index.runStart.empty() ? static_cast<std::int32_t>(point) : index.runStart[point];
}

// The last input position whose mask is that of point.
inline std::int32_t lastInputOf(const InputIndex& index, std::size_t point)
{
    return index.lastInput.empty() ? index.byPoint[point] : index.lastInput[point];
}

// The index of the input terms of a function over n variables: each number
// cut to its low min(n, 32) bits (inputIndex.cpp).
InputIndex makeInputIndex(std::int32_t n, const std::vector<std::int32_t>& minterms,
                          const std::vector<std::int32_t>& dontCares, WorkMeter& meter);

// The primes in the report's order (primeOrder.cpp). primes holds each prime
// once; a prime without dashes is listed once for every input term with its
// mask. Adds a table of last positions to index where that pays.
std::vector<MaskCube> reportOrder(InputIndex& index, std::vector<MaskCube> primes,
                                  WorkMeter& meter);

// The same order handed to release a block at a time, each as soon as it
// is final (primeOrder.cpp).
void releaseInReportOrder(InputIndex& index, std::vector<MaskCube> primes, WorkMeter& meter,
                          const PrimeBlocks& release);
