#pragma once

// What the cube engine's tests and its benchmark driver share: covers from
// text and PLA files, and primes as text. The plain method by points that
// defines the result is oracles::primesByPoints (reference/cubeOracles.h).

#include "../../cubes/cube.h"
#include "../../reference/cubeText.h"

#include <cstdint>
#include <string>
#include <vector>

// A cover from rows of text, "INPUTS OUTPUTS": inputs '0', '1', '-';
// outputs '1' for the outputs the cube is listed under, anything else for
// the others.
cubes::CubeList coverFromRows(std::int32_t inputs, std::int32_t outputs,
                              const std::vector<std::string>& rows);

// A cube as "INPUTS OUTPUTS", the form of the expected files, and every
// cube of a list so.
using oracles::cubeText;
using oracles::cubeTexts;

// The ON- and don't-care cubes of a PLA file of type fd (or f), read
// plainly: '1' and '-' (or '2') in an output list the cube under it, '0'
// and '~' do not; '2' in an input is '-'; '|' and blanks separate parts, a
// cube may run over lines. Returns false with message for a file it cannot
// read.
bool loadPlaCover(const char* path, cubes::CubeList& cover, std::string& message);
