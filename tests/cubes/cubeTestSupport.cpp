#include "cubeTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace cubes;

namespace
{

std::uint64_t inputCodeOf(char character)
{
    if (character == '0') {
        return CODE_ZERO;
    }
    if (character == '1') {
        return CODE_ONE;
    }
    return CODE_DASH;
}

char inputCharacter(std::uint64_t code)
{
    const char characters[] = {'@', '0', '1', '-'};
    return characters[code];
}

// The output set (bit j for output j) of every point of a cover of at most
// 64 outputs.
std::vector<std::uint64_t> pointOutputs(const CubeList& cover)
{
    const CubeShape& shape = cover.shape;
    std::vector<std::uint64_t> outputs(std::size_t{1} << shape.inputs, 0);
    for (std::size_t index = 0; index < cubeCount(cover); ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        const std::uint64_t set = shape.outputWords == 0 ? 0 : cube[shape.inputWords];
        for (std::size_t point = 0; point < outputs.size(); ++point) {
            bool inside = true;
            for (std::int32_t input = 0; input < shape.inputs && inside; ++input) {
                const std::uint64_t bit = (point >> input) & 1u;
                inside = (inputCode(cube, input) & (bit == 0 ? CODE_ZERO : CODE_ONE)) != 0;
            }
            if (inside) {
                outputs[point] |= set;
            }
        }
    }
    return outputs;
}

} // namespace

CubeList coverFromRows(std::int32_t inputs, std::int32_t outputs,
                       const std::vector<std::string>& rows)
{
    CubeList list;
    list.shape = makeCubeShape(inputs, outputs);
    for (const std::string& row : rows) {
        std::uint64_t* cube = appendInputUniverse(list);
        for (std::int32_t input = 0; input < inputs; ++input) {
            setInputCode(cube, input, inputCodeOf(row[static_cast<std::size_t>(input)]));
        }
        for (std::int32_t output = 0; output < outputs; ++output) {
            if (row[static_cast<std::size_t>(inputs + 1 + output)] == '1') {
                addOutput(list.shape, cube, output);
            }
        }
    }
    return list;
}

std::string cubeText(const CubeShape& shape, const std::uint64_t* cube)
{
    std::string text;
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        text += inputCharacter(inputCode(cube, input));
    }
    text += ' ';
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        text += hasOutput(shape, cube, output) ? '1' : '0';
    }
    return text;
}

std::vector<std::string> cubeTexts(const CubeList& list)
{
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < cubeCount(list); ++index) {
        texts.push_back(cubeText(list.shape, cubeAt(list, index)));
    }
    return texts;
}

bool loadPlaCover(const char* path, CubeList& cover, std::string& message)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        message = std::string(path) + ": cannot open";
        return false;
    }
    std::int32_t inputs = -1;
    std::int32_t outputs = -1;
    std::string pending;
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        if (first[0] == '.') {
            if (first == ".i") {
                words >> inputs;
            } else if (first == ".o") {
                words >> outputs;
                cover = CubeList{};
                cover.shape = makeCubeShape(inputs, outputs);
            } else if (first == ".e" || first == ".end") {
                break;
            }
            continue;
        }
        if (inputs < 0 || outputs < 0) {
            message = std::string(path) + ": a cube before .i and .o";
            return false;
        }
        for (const char character : line) {
            if (character != '\0' && std::strchr("01-2~", character) != nullptr) {
                pending += character;
            }
        }
        while (pending.size() >= static_cast<std::size_t>(inputs + outputs)) {
            std::uint64_t* cube = appendInputUniverse(cover);
            for (std::int32_t input = 0; input < inputs; ++input) {
                setInputCode(cube, input, inputCodeOf(pending[static_cast<std::size_t>(input)]));
            }
            for (std::int32_t output = 0; output < outputs; ++output) {
                const char character = pending[static_cast<std::size_t>(inputs + output)];
                if (character == '1' || character == '-' || character == '2') {
                    addOutput(cover.shape, cube, output);
                }
            }
            pending.erase(0, static_cast<std::size_t>(inputs + outputs));
        }
    }
    if (inputs < 0 || outputs < 0) {
        message = std::string(path) + ": no .i or .o";
        return false;
    }
    return true;
}

std::vector<std::string> primesByPoints(const CubeList& cover)
{
    const CubeShape& shape = cover.shape;
    const std::int32_t n = shape.inputs;
    const std::vector<std::uint64_t> points = pointOutputs(cover);
    // Cube number c in base 3, digit d of input d: 0 for '0', 1 for '1', 2
    // for '-'. Its highest '-' splits it into two smaller numbers.
    std::size_t cubeTotal = 1;
    std::vector<std::size_t> power(static_cast<std::size_t>(n) + 1, 1);
    for (std::int32_t input = 0; input < n; ++input) {
        cubeTotal *= 3;
        power[static_cast<std::size_t>(input) + 1] = cubeTotal;
    }
    std::vector<std::uint64_t> outputsOf(cubeTotal, 0);
    for (std::size_t number = 0; number < cubeTotal; ++number) {
        std::size_t point = 0;
        std::int32_t dash = -1;
        for (std::int32_t input = 0; input < n; ++input) {
            const std::size_t digit = number / power[static_cast<std::size_t>(input)] % 3;
            if (digit == 2) {
                dash = input;
            }
            point |= (digit & 1u) << input;
        }
        if (dash < 0) {
            outputsOf[number] = points[point];
        } else {
            const std::size_t step = power[static_cast<std::size_t>(dash)];
            outputsOf[number] = outputsOf[number - 2 * step] & outputsOf[number - step];
        }
    }
    std::vector<std::string> primes;
    for (std::size_t number = 0; number < cubeTotal; ++number) {
        const std::uint64_t set = outputsOf[number];
        if (set == 0) {
            continue;
        }
        bool prime = true;
        std::string text;
        for (std::int32_t input = 0; input < n; ++input) {
            const std::size_t step = power[static_cast<std::size_t>(input)];
            const std::size_t digit = number / step % 3;
            text += "01-"[digit];
            if (digit != 2 && outputsOf[number + (2 - digit) * step] == set) {
                prime = false;
            }
        }
        if (!prime) {
            continue;
        }
        text += ' ';
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            text += ((set >> output) & 1u) != 0 ? '1' : '0';
        }
        primes.push_back(text);
    }
    std::sort(primes.begin(), primes.end());
    return primes;
}
