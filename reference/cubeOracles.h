#pragma once

// The plain ways to the results of the PLA and cube layers, for the tests,
// the fuzzer and the benchmark: covers taken apart into their points (up to
// MAX_POINT_INPUTS inputs), a PLA's sets by points, the complement and the
// multi-output primes by points, the multi-output primes through the
// single-output reduction and the library's own findPrimes, and random
// covers and PLAs to feed them. Exponential in the inputs: for small covers
// only.
//
// Points. Over n inputs, point x has input i at bit n - 1 - i (input 0 is
// the leftmost character of a cube and the highest bit, as in pimgen). A
// point table has 2^n entries; entry x has bit j set when (x, j) is in the
// set. Outputs are at most 64, one word.
//
// Text. A multi-output cube reads "inputs outputs": one character per input
// ('0', '1', '-', or '?' for an empty pair), a space, one character per
// output ('1' for the outputs it is listed under, '0' for the others).

#include "../cubes/cube.h"
#include "../include/pimgen/pla.hpp"
#include "cubeText.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace oracles
{

// Point tables have 2^n entries and the brute-force primes look at 3^n
// cubes: 531441 at 12 inputs, a few milliseconds.
constexpr std::int32_t MAX_POINT_INPUTS = 12;

// A point table's outputs are one word's bits.
constexpr std::int32_t MAX_POINT_OUTPUTS = 64;

using PointTable = std::vector<std::uint64_t>;

// ---- cubes as text (cubeText and cubeTexts in cubeText.h) ----

// A list of shape from texts as cubeText writes them ('?' makes an empty
// pair).
cubes::CubeList cubeListFromTexts(const cubes::CubeShape& shape,
                                  const std::vector<std::string>& texts);

// ---- points ----

// The points of list: entry x has bit j when some cube listed under j holds
// x. Needs list.shape.inputs <= MAX_POINT_INPUTS.
PointTable pointsOfCover(const cubes::CubeList& list);

// Every (point, output) pair of outputs outputs that table lacks.
PointTable complementOfPoints(const PointTable& table, std::int32_t outputs);

// Whether every point of the input part of cube has, in table, every output
// of outputMask.
bool cubeInsidePoints(const PointTable& table, std::int32_t inputs, const std::string& inputText,
                      std::uint64_t outputMask);

// ---- multi-output primes ----

// Every multi-output prime of the function whose ON u DC is table, by
// looking at every input cube: its largest output set (the outputs that
// hold all its points), kept when no cube with one literal fewer has as
// many. Sorted texts.
std::vector<std::string> primesByPoints(const PointTable& table, std::int32_t inputs,
                                        std::int32_t outputs);

// The same for the ON u DC of list.
std::vector<std::string> primesByPoints(const cubes::CubeList& list);

// The same for a PLA cover, a point's outputs those where pointSetOf is not
// off: it holds for covers with a point both ON and OFF too.
std::vector<std::string> primesByPoints(const pimgen::Cover& cover);

// The same through chi(x, y) = AND over j of (not y_j or f_j(x)), a
// function of inputs + outputs variables (y_j after the inputs) whose
// primes are the multi-output primes (c, O) as c with y_j = 0 for j not in
// O and y_j = - for j in O, and, when no output is a tautology, the one
// prime with every input - and every y_j = 0. Runs pimgen::findPrimes on
// chi's minterms (inputs + outputs <= 30). Sorted texts; a prime of chi
// that fits neither form comes out as "bad: " and its text, so that a
// comparison shows it.
std::vector<std::string> primesByReduction(const PointTable& table, std::int32_t inputs,
                                           std::int32_t outputs);

// The primes of output alone, by pimgen::findPrimes: input texts, sorted.
std::vector<std::string> primesOfOutput(const PointTable& table, std::int32_t inputs,
                                        std::int32_t output);

// What primes (multi-output texts of table's function) break of the rules
// that tie them to the per-output primes: every prime of output j is the
// input part of one of them listed under j, and each one's input part is an
// implicant of every output it is listed under. One line per fault.
std::vector<std::string> perOutputFaults(const std::vector<std::string>& primes,
                                         const PointTable& table, std::int32_t inputs,
                                         std::int32_t outputs);

// ---- random covers and PLAs ----

// A random list of count cubes over inputs and outputs: each input - with
// probability dashShare, else 0 or 1; each output listed with probability
// one half. About one cube in twelve is empty (an empty pair or no output)
// and one in eight repeats an earlier one.
cubes::CubeList randomCubeList(std::mt19937& random, std::int32_t inputs, std::int32_t outputs,
                               std::int32_t count, double dashShare);

// A random PLA cover: 1 to maxInputs inputs, 1 to maxOutputs outputs, any
// type, a .phase now and then, output characters 1, 0, - and ~, repeated
// cubes and cubes that list nothing.
pimgen::Cover randomPlaCover(std::mt19937& random, std::int32_t maxInputs, std::int32_t maxOutputs);

// cover as PLA text, for files and the reader.
std::string plaTextOf(const pimgen::Cover& cover);

// ---- a PLA's function ----

// The ON-, don't-care and OFF-sets of a PLA cover after its type and phase.
struct PointFunction {
    PointTable on;
    PointTable dontCare;
    PointTable off;
    bool consistent = true; // no point both ON and OFF
};

// By points: each character adds the points of its cube to the set the type
// gives it ('1' ON for f types, '0' OFF for r types, '-' DC for d types),
// the set the type leaves out is the rest, a point named DC and OFF is OFF,
// then a phase of 0 swaps ON and OFF. Needs cover.inputs <=
// MAX_POINT_INPUTS.
PointFunction pointFunctionOf(const pimgen::Cover& cover);

// ON u DC of cover by cubes, output by output as the complement of OFF or
// of ON where the type and phase leave it out (cubes::complementCover):
// the rules of pointFunctionOf, any number of inputs, worked out apart from
// the library's conversion. Sets consistent to whether the given ON and OFF
// cubes are disjoint.
cubes::CubeList onAndDontCareOf(const pimgen::Cover& cover, bool& consistent);

// What a (point, output) pair of a cover is.
enum class PointSet { on, dontCare, off };

// The set of point for output, by the rules of the type and the phase read
// one point at a time: of the characters the type reads, '1' makes ON, then
// '0' OFF, then '-' DC; a point none of them names is in the set the type
// leaves out; a phase of 0 swaps ON and OFF. A point listed both ON and OFF
// counts as ON before the phase.
PointSet pointSetOf(const pimgen::Cover& cover, std::uint32_t point, std::int32_t output);

// The union of two tables.
PointTable unionOfPoints(const PointTable& a, const PointTable& b);

} // namespace oracles
