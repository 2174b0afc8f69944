// A cover's ON-, don't-care and OFF-sets by cubes (see cubeFunction.h for
// what each character means for each type).

#include "cubeFunction.h"

#include "../cubes/complement.h"
#include "pla.h"

namespace
{

using cubes::CubeList;
using cubes::CubeShape;

// Which sets a type gives by its cubes.
bool givesOn(pimgen::PlaType type)
{
    return type == pimgen::PlaType::f || type == pimgen::PlaType::fd ||
           type == pimgen::PlaType::fr || type == pimgen::PlaType::fdr;
}

bool givesDontCare(pimgen::PlaType type)
{
    return type == pimgen::PlaType::fd || type == pimgen::PlaType::fdr ||
           type == pimgen::PlaType::dr;
}

bool givesOff(pimgen::PlaType type)
{
    return type == pimgen::PlaType::fr || type == pimgen::PlaType::fdr ||
           type == pimgen::PlaType::r || type == pimgen::PlaType::dr;
}

// The shape of cover's cubes.
CubeShape shapeOf(const pimgen::Cover& cover)
{
    return cubes::makeCubeShape(cover.inputs, cover.outputs);
}

// An empty list of cover's shape.
CubeList emptyList(const pimgen::Cover& cover)
{
    CubeList list;
    list.shape = shapeOf(cover);
    return list;
}

// a followed by the cubes of b (of the same shape).
CubeList joined(const CubeList& a, const CubeList& b)
{
    CubeList list = a;
    list.words.insert(list.words.end(), b.words.begin(), b.words.end());
    return list;
}

// The cubes of list under the outputs where keep is '1' (phase text) or
// where it is '0' (swapped), each cube under those outputs alone.
CubeList outputsOfPhase(const CubeList& list, const std::string& phase, char keep)
{
    CubeList kept;
    kept.shape = list.shape;
    const CubeShape& shape = list.shape;
    for (std::size_t index = 0; index < cubes::cubeCount(list); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(list, index);
        std::vector<std::uint64_t> copy(cube, cube + shape.words);
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (phase[static_cast<std::size_t>(output)] != keep) {
                copy[static_cast<std::size_t>(shape.inputWords +
                                              output / cubes::OUTPUTS_PER_WORD)] &=
                    ~(std::uint64_t{1} << (output % cubes::OUTPUTS_PER_WORD));
            }
        }
        if (cubes::outputsNonEmpty(shape, copy.data())) {
            kept.words.insert(kept.words.end(), copy.begin(), copy.end());
        }
    }
    return kept;
}

// Swaps the ON- and OFF-sets of the outputs whose phase is 0; the
// don't-cares are then what is neither.
void applyPhase(const std::string& phase, WorkMeter& meter, CubeFunction& function)
{
    if (phase.find('0') == std::string::npos) {
        return;
    }
    const CubeList on =
        joined(outputsOfPhase(function.on, phase, '1'), outputsOfPhase(function.off, phase, '0'));
    const CubeList off =
        joined(outputsOfPhase(function.off, phase, '1'), outputsOfPhase(function.on, phase, '0'));
    function.on = on;
    function.off = off;
    function.dontCare = cubes::complementCover(joined(on, off), meter);
}

// The three sets of cover's type, before the phase.
void setsOfType(const pimgen::Cover& cover, WorkMeter& meter, CubeFunction& function)
{
    const pimgen::PlaType type = cover.type;
    const CubeList givenOn = givesOn(type) ? cubesMeaning(cover, '1') : emptyList(cover);
    const CubeList givenDontCare =
        givesDontCare(type) ? cubesMeaning(cover, '-') : emptyList(cover);
    const CubeList givenOff = givesOff(type) ? cubesMeaning(cover, '0') : emptyList(cover);
    if (type == pimgen::PlaType::f || type == pimgen::PlaType::fd) {
        function.on = givenOn;
        function.dontCare = givenDontCare;
        function.off = cubes::complementCover(joined(givenOn, givenDontCare), meter);
    } else if (type == pimgen::PlaType::fr || type == pimgen::PlaType::fdr) {
        function.on = givenOn;
        function.off = givenOff;
        function.dontCare = cubes::complementCover(joined(givenOn, givenOff), meter);
    } else {
        function.off = givenOff;
        function.on = cubes::complementCover(joined(givenOff, givenDontCare), meter);
        function.dontCare = type == pimgen::PlaType::r
                                ? emptyList(cover)
                                : cubes::complementCover(joined(function.on, givenOff), meter);
    }
}

// The message of a clash, by cube index: the library has no lines.
bool clashFree(const pimgen::Cover& cover, std::string& message)
{
    const OnOffClash clash = findOnOffClash(cover);
    if (!clash.found) {
        return true;
    }
    message = "cubes " + std::to_string(clash.earlier) + " and " + std::to_string(clash.later) +
              " (from 0) make a point of output " + plaOutputName(cover, clash.output) +
              " both 1 and 0";
    return false;
}

// Whether the input parts of a and b share a point.
bool inputsMeet(const CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        const std::uint64_t w = a[word] & b[word];
        if (((w | w >> 1) & cubes::LOW_BITS) != cubes::LOW_BITS) {
            return false;
        }
    }
    return true;
}

// The lowest output that a and b both list, or -1.
std::int32_t commonOutput(const CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
        std::uint64_t both = a[word] & b[word];
        if (both == 0) {
            continue;
        }
        std::int32_t bit = 0;
        for (; (both & 1u) == 0; both >>= 1) {
            ++bit;
        }
        return (word - shape.inputWords) * cubes::OUTPUTS_PER_WORD + bit;
    }
    return -1;
}

// The cube of cover's cube index under the outputs where it lists meaning.
void cubeFromCoverCube(const CubeShape& shape, const pimgen::Cube& source, char meaning,
                       std::uint64_t* cube)
{
    cubes::makeInputUniverse(shape, cube);
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        const char c = source.inputs[static_cast<std::size_t>(input)];
        cubes::setInputCode(cube, input,
                            c == '0' ? cubes::CODE_ZERO
                                     : (c == '1' ? cubes::CODE_ONE : cubes::CODE_DASH));
    }
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        if (source.outputs[static_cast<std::size_t>(output)] == meaning) {
            cubes::addOutput(shape, cube, output);
        }
    }
}

// Every cube of cover under the outputs where it lists meaning, empty
// output parts kept, so that cube k of the list is cube k of the cover.
CubeList allCubesMeaning(const pimgen::Cover& cover, char meaning)
{
    CubeList list = emptyList(cover);
    list.words.resize(cover.cubes.size() * static_cast<std::size_t>(list.shape.words));
    for (std::size_t index = 0; index < cover.cubes.size(); ++index) {
        cubeFromCoverCube(list.shape, cover.cubes[index], meaning, cubes::cubeAt(list, index));
    }
    return list;
}

} // namespace

OnOffClash findOnOffClash(const pimgen::Cover& cover)
{
    OnOffClash clash;
    if (cover.type != pimgen::PlaType::fr && cover.type != pimgen::PlaType::fdr) {
        return clash;
    }
    const CubeList on = allCubesMeaning(cover, '1');
    const CubeList off = allCubesMeaning(cover, '0');
    const CubeShape& shape = on.shape;
    for (std::size_t later = 1; later < cover.cubes.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const std::uint64_t* a = cubes::cubeAt(on, later);
            const std::uint64_t* b = cubes::cubeAt(off, earlier);
            std::int32_t output = commonOutput(shape, a, b);
            if (output < 0) {
                output = commonOutput(shape, cubes::cubeAt(off, later), cubes::cubeAt(on, earlier));
            }
            if (output >= 0 && inputsMeet(shape, a, b)) {
                return OnOffClash{true, earlier, later, output};
            }
        }
    }
    return clash;
}

bool cubeFunctionFromCover(const pimgen::Cover& cover, WorkMeter& meter, CubeFunction& function,
                           std::string& message)
{
    if (!clashFree(cover, message)) {
        return false;
    }
    setsOfType(cover, meter, function);
    if (!cover.phase.empty()) {
        applyPhase(cover.phase, meter, function);
    }
    return true;
}

bool onAndDontCareFromCover(const pimgen::Cover& cover, WorkMeter& meter,
                            cubes::CubeList& onAndDontCare, std::string& message)
{
    if (!clashFree(cover, message)) {
        return false;
    }
    const bool swaps = cover.phase.find('0') != std::string::npos;
    if (!swaps && !givesOff(cover.type)) {
        onAndDontCare = cover.type == pimgen::PlaType::fd
                            ? joined(cubesMeaning(cover, '1'), cubesMeaning(cover, '-'))
                            : cubesMeaning(cover, '1');
        return true;
    }
    if (!swaps) {
        // Every type that gives the OFF-set leaves the rest ON or don't-care.
        onAndDontCare = cubes::complementCover(cubesMeaning(cover, '0'), meter);
        return true;
    }
    CubeFunction function;
    setsOfType(cover, meter, function);
    applyPhase(cover.phase, meter, function);
    onAndDontCare = joined(function.on, function.dontCare);
    return true;
}

cubes::CubeList cubesMeaning(const pimgen::Cover& cover, char meaning)
{
    CubeList list = emptyList(cover);
    const auto words = static_cast<std::size_t>(list.shape.words);
    for (const pimgen::Cube& source : cover.cubes) {
        if (source.outputs.find(meaning) == std::string::npos) {
            continue;
        }
        list.words.resize(list.words.size() + words);
        cubeFromCoverCube(list.shape, source, meaning,
                          list.words.data() + list.words.size() - words);
    }
    return list;
}

cubes::CubeList cubesOfOutput(const cubes::CubeList& list, std::int32_t output)
{
    CubeList single;
    single.shape = cubes::makeCubeShape(list.shape.inputs, 1);
    for (std::size_t index = 0; index < cubes::cubeCount(list); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(list, index);
        if (!cubes::hasOutput(list.shape, cube, output)) {
            continue;
        }
        single.words.insert(single.words.end(), cube, cube + list.shape.inputWords);
        single.words.push_back(1u);
    }
    return single;
}

std::string inputText(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    static const char codeCharacters[] = "?01-";
    std::string text(static_cast<std::size_t>(shape.inputs), '?');
    for (std::int32_t input = 0; input < shape.inputs; ++input) {
        text[static_cast<std::size_t>(input)] = codeCharacters[cubes::inputCode(cube, input)];
    }
    return text;
}

std::string outputText(const cubes::CubeShape& shape, const std::uint64_t* cube)
{
    std::string text(static_cast<std::size_t>(shape.outputs), '0');
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        if (cubes::hasOutput(shape, cube, output)) {
            text[static_cast<std::size_t>(output)] = '1';
        }
    }
    return text;
}
