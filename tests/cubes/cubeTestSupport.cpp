/*
 * Turns text into cube lists, from rows held in memory or from a PLA file. Both readers append a
 * cube with all its inputs free, then narrow the inputs and add outputs character by character,
 * sharing one mapping for input characters. The shape must be set before the first cube is
 * appended.
 */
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

// Anything but '0' and '1' leaves the input free, which is how '2' comes to mean '-'.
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
            // The 1 skips the blank between the parts: in "1- 10" with two inputs, output 0 is at
            // index 3.
            if (row[static_cast<std::size_t>(inputs + 1 + output)] == '1') {
                addOutput(list.shape, cube, output);
            }
        }
    }
    return list;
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
        // Without a '#', find gives npos and substr keeps the whole line.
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
                // The shape is built here from the inputs read so far, so .i has to come before
                // .o; cubes the caller's list held are dropped.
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
            // strchr also finds the terminating null, hence the separate test for it.
            if (character != '\0' && std::strchr("01-2~", character) != nullptr) {
                pending += character;
            }
        }
        // Characters carry over between lines: with two inputs and two outputs, "1-1" waits until
        // a later "0" completes the cube.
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
    // Reached without both counts when no cube line came to trip the check above, as in an empty
    // file.
    if (inputs < 0 || outputs < 0) {
        message = std::string(path) + ": no .i or .o";
        return false;
    }
    return true;
}
