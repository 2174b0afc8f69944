#include "complement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cubes
{
namespace
{

// The input parts of the cubes listed under output, each a cube with no output.
std::vector<std::uint64_t> inputPartsOf(const CubeList& cover, std::int32_t output)
{
    const CubeShape& shape = cover.shape;
    std::vector<std::uint64_t> parts;
    for (std::size_t index = 0; index < cubeCount(cover); ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        if (hasOutput(shape, cube, output) && inputsNonEmpty(shape, cube)) {
            parts.insert(parts.end(), cube, cube + shape.inputWords);
        }
    }
    return parts;
}

bool isInputUniverse(const CubeShape& shape, const std::uint64_t* part)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        if (part[word] != ~std::uint64_t{0}) {
            return false;
        }
    }
    return true;
}

// Appends the complement of the input parts parts (inputWords words each),
// restricted to the cube within, to result under output.
void complementInto(const CubeShape& shape, const std::vector<std::uint64_t>& parts,
                    std::vector<std::uint64_t>& within, std::int32_t output, WorkMeter& meter,
                    CubeList& result)
{
    const auto width = static_cast<std::size_t>(shape.inputWords);
    tickMeter(meter, static_cast<std::int64_t>(parts.size()) + 1);
    if (parts.empty()) {
        std::uint64_t* cube = appendInputUniverse(result);
        for (std::size_t word = 0; word < width; ++word) {
            cube[word] = within[word];
        }
        addOutput(shape, cube, output);
        return;
    }
    std::int32_t split = -1;
    for (std::size_t start = 0; start < parts.size() && split < 0; start += width) {
        if (isInputUniverse(shape, parts.data() + start)) {
            return;
        }
        for (std::int32_t input = 0; input < shape.inputs; ++input) {
            if (inputCode(parts.data() + start, input) != CODE_DASH) {
                split = input;
                break;
            }
        }
    }
    for (const std::uint64_t code : {CODE_ZERO, CODE_ONE}) {
        std::vector<std::uint64_t> cofactor;
        for (std::size_t start = 0; start < parts.size(); start += width) {
            const std::uint64_t* part = parts.data() + start;
            const std::uint64_t have = inputCode(part, split);
            if ((have & code) != 0) {
                cofactor.insert(cofactor.end(), part, part + width);
                setInputCode(cofactor.data() + cofactor.size() - width, split, CODE_DASH);
            }
        }
        const std::uint64_t saved = inputCode(within.data(), split);
        setInputCode(within.data(), split, code);
        complementInto(shape, cofactor, within, output, meter, result);
        setInputCode(within.data(), split, saved);
    }
}

} // namespace

CubeList complementCover(const CubeList& cover, WorkMeter& meter)
{
    CubeList result{cover.shape, {}};
    for (std::int32_t output = 0; output < cover.shape.outputs; ++output) {
        if (cover.shape.inputWords == 0) {
            // Without inputs the one point is covered when any cube lists the output.
            bool listed = false;
            for (std::size_t index = 0; index < cubeCount(cover); ++index) {
                listed = listed || hasOutput(cover.shape, cubeAt(cover, index), output);
            }
            if (!listed) {
                addOutput(cover.shape, appendInputUniverse(result), output);
            }
            continue;
        }
        std::vector<std::uint64_t> within(static_cast<std::size_t>(cover.shape.words), 0);
        makeInputUniverse(cover.shape, within.data());
        complementInto(cover.shape, inputPartsOf(cover, output), within, output, meter, result);
    }
    return result;
}

} // namespace cubes
