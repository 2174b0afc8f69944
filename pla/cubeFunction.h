#pragma once

// A cover's function as the engines see it: for every output, its ON-set,
// don't-care set and OFF-set as lists of cubes, after the cover's type and
// phase; and the conversions between a cover's text cubes and the engines'
// words.
//
// What an output character of a cube says, by type (a type names the sets
// its cubes give; the others are made from them):
//   '1' a point of the ON-set, for the types with f (f, fd, fr, fdr);
//   '0' a point of the OFF-set, for the types with r (fr, fdr, r, dr);
//   '-' a point of the don't-care set, for the types with d (fd, fdr, dr);
//   '~' nothing; and a character whose set the type does not give says
//   nothing either (a '0' in an fd file, say).
// The sets a type leaves out: f and fd, OFF is the rest; fr and fdr, DC is
// the rest (fdr's listed don't-cares lie in it); r, ON is the rest; dr, ON
// is what is neither DC nor OFF. A point listed both ON and OFF is refused;
// a point listed DC and OFF is OFF; a point listed DC and ON stays in both
// lists, and means a don't-care: the primes do not tell the two apart, and
// a cover need not cover it (the benchmark set's published minima count it
// so). An output whose .phase is 0 then has its ON- and OFF-sets swapped.

#include "../cubes/cube.h"
#include "../include/pimgen/pla.hpp"
#include "../primes/workMeter.h"

#include <string>

struct CubeFunction {
    cubes::CubeList on;       // the (point, output) pairs that are 1
    cubes::CubeList dontCare; // those that may be either; may share points with on, never with off
    cubes::CubeList off;      // those that are 0; no point of on
};

// Fills function from cover: the three sets of its type (the ones the type
// leaves out made as complements), then each output whose phase is 0 has
// its ON- and OFF-sets swapped. Returns false with a one-line message when
// a point is both ON and OFF. Throws GenerationCancelled and std::bad_alloc.
bool cubeFunctionFromCover(const pimgen::Cover& cover, WorkMeter& meter, CubeFunction& function,
                           std::string& message);

// Replaces onAndDontCare with a cover of the ON- and don't-care points of
// cover together (what the primes are found over), making only the
// complements that this needs: none for the types f and fd without a phase
// of 0. Fails as cubeFunctionFromCover does.
bool onAndDontCareFromCover(const pimgen::Cover& cover, WorkMeter& meter,
                            cubes::CubeList& onAndDontCare, std::string& message);

// The cubes of cover whose output part lists meaning ('1', '0' or '-'),
// each under the outputs where it does; a cube that lists it nowhere is
// left out.
cubes::CubeList cubesMeaning(const pimgen::Cover& cover, char meaning);

// Replaces list with the cubes of list under output alone, in a list of one
// output; a cube not listed under it is left out.
cubes::CubeList cubesOfOutput(const cubes::CubeList& list, std::int32_t output);

// The input part of cube as text: '0', '1' and '-', an empty input as '?'.
std::string inputText(const cubes::CubeShape& shape, const std::uint64_t* cube);

// The output part of cube as text: '1' for each output listed, '0' for the
// others.
std::string outputText(const cubes::CubeShape& shape, const std::uint64_t* cube);
