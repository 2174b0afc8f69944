#pragma once

// A multi-output cube as text, "inputs outputs": one character per input
// ('0', '1', '-', or '?' for an empty pair), a space, one character per
// output ('1' for the outputs it is listed under, '0' for the others). The
// form of the expected files, shared by the oracles, the cube engine's tests
// and its benchmark drivers; inline, so that a driver needs no library for
// it.

#include "../cubes/cube.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oracles
{

// The input part of cube.
inline std::string inputTextOf(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    static const char INPUT_CHARACTERS[4] = {'?', '0', '1', '-'}; // by pair code
    std::string text;
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        text += INPUT_CHARACTERS[cubes::inputCode(cube, input)];
    }
    return text;
}

inline std::string cubeText(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    std::string text = inputTextOf(shape, cube) + " ";
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        text += cubes::hasOutput(shape, cube, output) ? '1' : '0';
    }
    return text;
}

// The texts of every cube of list, in list order.
inline std::vector<std::string> cubeTexts(const cubes::CubeList& list)
{
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < cubes::cubeCount(list); ++index) {
        texts.push_back(cubeText(list.shape, cubes::cubeAt(list, index)));
    }
    return texts;
}

} // namespace oracles
