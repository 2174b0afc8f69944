#pragma once

// Internal to primes/: runs of sorted points, the form in which the
// recursion and the engine pick look at a sub-function. A run of points
// whose bits at and above v are all equal is a sub-function over v
// variables, read through the mask of the low v bits.

#include <cstddef>
#include <cstdint>
#include <vector>

struct PointSpan {
    const std::uint32_t* data; // sorted; bits at and above v equal over the run
    std::size_t size;
};

// The mask of the low v bits (all 32 for v >= 32).
std::uint32_t lowMask(std::int32_t v);

// Number of bits up to the highest set one: 0 for 0, 32 for bit 31.
std::int32_t bitLength(std::uint32_t word);

// True when a and b hold the same values under mask.
bool sameValues(PointSpan a, PointSpan b, std::uint32_t mask);

// True when run holds value under mask.
bool containsValue(PointSpan run, std::uint32_t value, std::uint32_t mask);

// The values under mask that a and b share, ascending.
std::vector<std::uint32_t> commonValues(PointSpan a, PointSpan b, std::uint32_t mask);

// True when every value of a under mask is one of b.
bool includedIn(PointSpan a, PointSpan b, std::uint32_t mask);

// A hash of the values of f under the mask of v bits, and of v.
std::uint64_t hashValues(PointSpan f, std::int32_t v);

// The points of f with bit x clear, a run at its start.
PointSpan lowHalf(PointSpan f, std::uint32_t x);
