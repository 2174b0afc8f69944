#pragma once

// Helpers shared by the unit tests: text forms decoded independently of
// printCube, descriptions built from numbers, and reading a text through a
// real file opened as the program opens it.

#include "../include/pimgen/pimgen.hpp"
#include "../reference/tabular.h"
#include "../reference/terms.h"

#include <cstdint>
#include <string>
#include <vector>

// Decodes the codes of positions 0 to n - 1 ('?' for CODE_UNSET).
std::string cubeText(std::int32_t n, const Cube* cube);

std::vector<std::string> listTexts(std::int32_t n, const TermNode* head);

std::vector<std::int32_t> listValues(std::int32_t n, const TermNode* head);

struct ReadResult {
    pimgen::Status status;
    pimgen::Function function; // empty unless status is ok
};

// Writes bytes to a file in binary mode and reads it as the command does,
// opened with "r".
ReadResult readText(const std::string& bytes);

// The same through readDescriptionStream, on a stream opened with "r".
ReadResult readStream(const std::string& bytes);

// What the function printed to standard output.
template <typename Function> std::string capturedOutput(Function function);

#include <gtest/gtest.h>

template <typename Function> std::string capturedOutput(Function function)
{
    testing::internal::CaptureStdout();
    function();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

#include "../primes/engines.h"

#include <functional>

// The points of 2^width, ascending, for which inSet holds.
std::vector<std::uint32_t> pointsWhere(std::int32_t width,
                                       const std::function<bool(std::uint32_t)>& inSet);

// True when every point of the cube (ones plus each submask of dashes) is
// among points, which are sorted.
bool isImplicantOf(const std::vector<std::uint32_t>& points, std::uint32_t ones,
                   std::uint32_t dashes);

// Every prime implicant of a set of points over width bits (at most 12), by
// looking at all 3^width cubes, sorted by sortCubes.
std::vector<MaskCube> bruteForcePrimes(const std::vector<std::uint32_t>& points,
                                       std::int32_t width);

// Sorts cubes by dashes, then ones, so that two engines' results compare.
std::vector<MaskCube> sortCubes(std::vector<MaskCube> cubes);

bool operator==(const MaskCube& a, const MaskCube& b);
std::ostream& operator<<(std::ostream& out, const MaskCube& cube);

// The dense engine and the recursion alone, with a meter that never stops.
std::vector<MaskCube> denseAlone(const std::vector<std::uint32_t>& points, std::int32_t width);
std::vector<MaskCube> recursiveAlone(const std::vector<std::uint32_t>& points, std::int32_t width);

// The number of cubes that are not distinct prime implicants of points over
// width bits: a repeat, a cube with a bit in both masks or above width, one
// that covers a point outside points, or one that grows across a bit it
// fixes.
std::int32_t badPrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                       std::vector<MaskCube> cubes);

// a + b + carry-in for a point over n variables: an adder of n / 2 bits,
// a in the high bits, b below, and the carry in at bit 0 when n is odd.
std::uint32_t adderSum(std::uint32_t point, std::int32_t n);
