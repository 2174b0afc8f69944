#pragma once

// Cubes of any number of inputs and outputs, and flat lists of them: the
// vocabulary of the cube engine, the complement, the PLA layer and the
// covering solver.
//
// A cube is an input part and an output part. The input part is a product of
// literals over the binary inputs; the output part is the set of outputs the
// cube is listed under. (c, O) covers the points (x, j) with x in c and j in
// O, so a cover of cubes is a multiple-valued function whose last variable
// is the output.
//
// Layout. A cube is shape.words 64-bit words: first shape.inputWords words
// of inputs, then shape.outputWords words of outputs.
//   - Input i uses bits 2 * (i % 32) and 2 * (i % 32) + 1 of word i / 32.
//     The low bit says "may be 0", the high bit "may be 1": written as a
//     binary literal, the pair of a 0 is 0b01, of a 1 is 0b10, of a - is
//     0b11, and 0b00 is empty (no point at all).
//   - Output j is bit j % 64 of word shape.inputWords + j / 64.
//   - Positions past the last input hold 0b11 and bits past the last output
//     hold 0, so that whole-word operations need no masks.
//
// Worked example, 3 inputs and 2 outputs, the cube "1-0 01" (inputs left to
// right as in a PLA, output 1 only):
//   input 0 is 1 -> 0b10 at bits 1..0, input 1 is - -> 0b11 at bits 3..2,
//   input 2 is 0 -> 0b01 at bits 5..4, inputs 3..31 are padding 0b11:
//   word 0 = 0xFFFF'FFFF'FFFF'FFDE; word 1 = 0b10 = 0x2.
//
// With that layout:
//   - the intersection of two cubes is their word-wise AND;
//   - a contains b when (b & ~a) == 0 in every word;
//   - an input word w has an empty input when ((w | w >> 1) & LOW_BITS) !=
//     LOW_BITS; an output part is empty when all its words are 0;
//   - a cube is empty when its input part or its output part is.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cubes
{

// The low bit of every input pair.
constexpr std::uint64_t LOW_BITS = 0x5555'5555'5555'5555u;
// Inputs in one word, outputs in one word.
constexpr std::int32_t INPUTS_PER_WORD = 32;
constexpr std::int32_t OUTPUTS_PER_WORD = 64;

// The pair codes of one input.
constexpr std::uint64_t CODE_EMPTY = 0;
constexpr std::uint64_t CODE_ZERO = 1;
constexpr std::uint64_t CODE_ONE = 2;
constexpr std::uint64_t CODE_DASH = 3;

// The sizes of every cube of one list.
struct CubeShape {
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    std::int32_t inputWords = 0;  // ceil(inputs / 32); 0 for no input
    std::int32_t outputWords = 0; // ceil(outputs / 64); 0 for no output
    std::int32_t words = 0;       // inputWords + outputWords
};

// The shape of cubes of inputs inputs and outputs outputs (both >= 0).
inline CubeShape makeCubeShape(std::int32_t inputs, std::int32_t outputs)
{
    CubeShape shape;
    shape.inputs = inputs;
    shape.outputs = outputs;
    shape.inputWords = (inputs + INPUTS_PER_WORD - 1) / INPUTS_PER_WORD;
    shape.outputWords = (outputs + OUTPUTS_PER_WORD - 1) / OUTPUTS_PER_WORD;
    shape.words = shape.inputWords + shape.outputWords;
    return shape;
}

// Cubes of one shape, one after the other: cube k is words[k * shape.words]
// to words[(k + 1) * shape.words - 1].
struct CubeList {
    CubeShape shape;
    std::vector<std::uint64_t> words;
};

inline std::size_t cubeCount(const CubeList& list)
{
    return list.shape.words == 0 ? 0
                                 : list.words.size() / static_cast<std::size_t>(list.shape.words);
}

inline const std::uint64_t* cubeAt(const CubeList& list, std::size_t index)
{
    return list.words.data() + index * static_cast<std::size_t>(list.shape.words);
}

inline std::uint64_t* cubeAt(CubeList& list, std::size_t index)
{
    return list.words.data() + index * static_cast<std::size_t>(list.shape.words);
}

// The pair code of input of cube.
inline std::uint64_t inputCode(const std::uint64_t* cube, std::int32_t input)
{
    const auto shift = static_cast<std::uint32_t>(2 * (input % INPUTS_PER_WORD));
    return (cube[input / INPUTS_PER_WORD] >> shift) & 3u;
}

// Sets the pair code of input of cube to code.
inline void setInputCode(std::uint64_t* cube, std::int32_t input, std::uint64_t code)
{
    const auto shift = static_cast<std::uint32_t>(2 * (input % INPUTS_PER_WORD));
    std::uint64_t& word = cube[input / INPUTS_PER_WORD];
    word = (word & ~(std::uint64_t{3} << shift)) | (code << shift);
}

// Whether output is in the output part of cube.
inline bool hasOutput(const CubeShape& shape, const std::uint64_t* cube, std::int32_t output)
{
    const std::uint64_t word = cube[shape.inputWords + output / OUTPUTS_PER_WORD];
    return ((word >> (output % OUTPUTS_PER_WORD)) & 1u) != 0;
}

// Adds output to the output part of cube.
inline void addOutput(const CubeShape& shape, std::uint64_t* cube, std::int32_t output)
{
    cube[shape.inputWords + output / OUTPUTS_PER_WORD] |= std::uint64_t{1}
                                                          << (output % OUTPUTS_PER_WORD);
}

// Fills cube (shape.words words) with the universe over the inputs and no
// output: every input -, every output bit 0, padding as the layout says.
inline void makeInputUniverse(const CubeShape& shape, std::uint64_t* cube)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        cube[word] = ~std::uint64_t{0};
    }
    for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
        cube[word] = 0;
    }
}

// Appends the universe over the inputs with no output to list, and returns
// it for the caller to narrow.
inline std::uint64_t* appendInputUniverse(CubeList& list)
{
    list.words.resize(list.words.size() + static_cast<std::size_t>(list.shape.words));
    std::uint64_t* cube =
        list.words.data() + list.words.size() - static_cast<std::size_t>(list.shape.words);
    makeInputUniverse(list.shape, cube);
    return cube;
}

// Appends a copy of cube (list.shape.words words) to list. A word at a
// time: the cubes are short, and a range insert costs more than it saves.
inline void appendCube(CubeList& list, const std::uint64_t* cube)
{
    for (std::int32_t word = 0; word < list.shape.words; ++word) {
        list.words.push_back(cube[word]);
    }
}

// Whether a contains b (every point of b is a point of a).
inline bool cubeContains(const CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < shape.words; ++word) {
        if ((b[word] & ~a[word]) != 0) {
            return false;
        }
    }
    return true;
}

// Whether the input part of cube has no empty input.
inline bool inputsNonEmpty(const CubeShape& shape, const std::uint64_t* cube)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        const std::uint64_t w = cube[word];
        if (((w | w >> 1) & LOW_BITS) != LOW_BITS) {
            return false;
        }
    }
    return true;
}

// Whether the output part of cube holds at least one output.
inline bool outputsNonEmpty(const CubeShape& shape, const std::uint64_t* cube)
{
    for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
        if (cube[word] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace cubes
