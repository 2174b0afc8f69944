#pragma once

// What the cube engine's tests and its benchmark driver share: covers from
// text and PLA files, primes as text, and the plain method by points that
// defines the result.

#include "../../cubes/cube.h"

#include <cstdint>
#include <string>
#include <vector>

// The widest cover primesByPoints takes: it keeps 3^n output sets.
constexpr std::int32_t POINT_PRIMES_MAX_INPUTS = 12;

// A cover from rows of text, "INPUTS OUTPUTS": inputs '0', '1', '-';
// outputs '1' for the outputs the cube is listed under, anything else for
// the others.
cubes::CubeList coverFromRows(std::int32_t inputs, std::int32_t outputs,
                              const std::vector<std::string>& rows);

// A cube as "INPUTS OUTPUTS", the form of the expected files.
std::string cubeText(const cubes::CubeShape& shape, const std::uint64_t* cube);

// Every cube of list as text, in list order.
std::vector<std::string> cubeTexts(const cubes::CubeList& list);

// The ON- and don't-care cubes of a PLA file of type fd (or f), read
// plainly: '1' and '-' (or '2') in an output list the cube under it, '0'
// and '~' do not; '2' in an input is '-'; '|' and blanks separate parts, a
// cube may run over lines. Returns false with message for a file it cannot
// read.
bool loadPlaCover(const char* path, cubes::CubeList& cover, std::string& message);

// Every multi-output prime of cover, sorted as text: the plain method, by
// the output set J(c) of each of the 3^n input cubes c (the outputs whose
// ON u DC holds all of c). (c, J(c)) is prime when J(c) is not empty and
// freeing any one bound input of c loses an output. At most
// POINT_PRIMES_MAX_INPUTS inputs and 64 outputs.
std::vector<std::string> primesByPoints(const cubes::CubeList& cover);
