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

// Below this many pairs the clash search tries every pair; above it, it
// splits the cubes on an input first (a few hundred pairs cost less than
// counting the literals of the cubes).
constexpr std::size_t CLASH_PAIRS_AT_ONCE = 256;

// The clash search: every cube of the cover under its 1 outputs (on) and
// its 0 outputs (off), the inputs not split on yet, and the best clash so
// far (the least later index, then the least earlier one).
struct ClashSearch {
    CubeList on;
    CubeList off;
    std::vector<std::uint8_t> free; // per input: 1 until the search splits on it
    OnOffClash best;
};

// Whether on cube a and off cube b clash: a common output and a common point.
bool clashes(const ClashSearch& search, std::uint32_t a, std::uint32_t b)
{
    const CubeShape& shape = search.on.shape;
    const std::uint64_t* onCube = cubes::cubeAt(search.on, a);
    const std::uint64_t* offCube = cubes::cubeAt(search.off, b);
    return commonOutput(shape, onCube, offCube) >= 0 && inputsMeet(shape, onCube, offCube);
}

// Takes the pair as the best clash when it clashes and comes first.
void tryPair(ClashSearch& search, std::uint32_t a, std::uint32_t b)
{
    const std::size_t later = a > b ? a : b;
    const std::size_t earlier = a > b ? b : a;
    const bool first = !search.best.found || later < search.best.later ||
                       (later == search.best.later && earlier < search.best.earlier);
    if (first && clashes(search, a, b)) {
        search.best = OnOffClash{true, earlier, later, 0};
    }
}

// The free input that most cubes of both lists fix (0 or 1), or -1 when
// none of them fixes any.
std::int32_t splittingInput(const ClashSearch& search, const std::vector<std::uint32_t>& onCubes,
                            const std::vector<std::uint32_t>& offCubes)
{
    std::int32_t chosen = -1;
    std::size_t mostFixed = 0;
    for (std::int32_t input = 0; input < search.on.shape.inputs; ++input) {
        if (search.free[static_cast<std::size_t>(input)] == 0) {
            continue;
        }
        std::size_t fixed = 0;
        for (const std::uint32_t index : onCubes) {
            fixed += cubes::inputCode(cubes::cubeAt(search.on, index), input) != cubes::CODE_DASH;
        }
        for (const std::uint32_t index : offCubes) {
            fixed += cubes::inputCode(cubes::cubeAt(search.off, index), input) != cubes::CODE_DASH;
        }
        if (fixed > mostFixed) {
            mostFixed = fixed;
            chosen = input;
        }
    }
    return chosen;
}

// The cubes of indices (of list) that have a point with input at code's
// value: those that fix it so, and those with a dash there.
std::vector<std::uint32_t> cubesWith(const CubeList& list,
                                     const std::vector<std::uint32_t>& indices, std::int32_t input,
                                     std::uint64_t code)
{
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t index : indices) {
        if ((cubes::inputCode(cubes::cubeAt(list, index), input) & code) != 0) {
            kept.push_back(index);
        }
    }
    return kept;
}

// Finds the first clash between onCubes and offCubes: every pair when they
// are few or no input splits them, else each half of the input space on
// its own (a clash has a point, which lies in one half).
void searchClash(ClashSearch& search, const std::vector<std::uint32_t>& onCubes,
                 const std::vector<std::uint32_t>& offCubes)
{
    if (onCubes.empty() || offCubes.empty()) {
        return;
    }
    const std::int32_t input = onCubes.size() * offCubes.size() <= CLASH_PAIRS_AT_ONCE
                                   ? -1
                                   : splittingInput(search, onCubes, offCubes);
    if (input < 0) {
        for (const std::uint32_t a : onCubes) {
            for (const std::uint32_t b : offCubes) {
                tryPair(search, a, b);
            }
        }
        return;
    }
    search.free[static_cast<std::size_t>(input)] = 0;
    for (const std::uint64_t code : {cubes::CODE_ZERO, cubes::CODE_ONE}) {
        searchClash(search, cubesWith(search.on, onCubes, input, code),
                    cubesWith(search.off, offCubes, input, code));
    }
    search.free[static_cast<std::size_t>(input)] = 1;
}

} // namespace

OnOffClash findOnOffClash(const pimgen::Cover& cover)
{
    OnOffClash clash;
    if (cover.type != pimgen::PlaType::fr && cover.type != pimgen::PlaType::fdr) {
        return clash;
    }
    ClashSearch search{allCubesMeaning(cover, '1'), allCubesMeaning(cover, '0'), {}, {}};
    std::vector<std::uint32_t> onIndices;
    std::vector<std::uint32_t> offIndices;
    for (std::size_t index = 0; index < cover.cubes.size(); ++index) {
        if (cubes::outputsNonEmpty(search.on.shape, cubes::cubeAt(search.on, index))) {
            onIndices.push_back(static_cast<std::uint32_t>(index));
        }
        if (cubes::outputsNonEmpty(search.off.shape, cubes::cubeAt(search.off, index))) {
            offIndices.push_back(static_cast<std::uint32_t>(index));
        }
    }
    search.free.assign(static_cast<std::size_t>(cover.inputs), 1u);
    searchClash(search, onIndices, offIndices);
    if (!search.best.found) {
        return clash;
    }
    clash = search.best;
    const CubeShape& shape = search.on.shape;
    clash.output = commonOutput(shape, cubes::cubeAt(search.on, clash.later),
                                cubes::cubeAt(search.off, clash.earlier));
    if (clash.output < 0) {
        clash.output = commonOutput(shape, cubes::cubeAt(search.off, clash.later),
                                    cubes::cubeAt(search.on, clash.earlier));
    }
    return clash;
}

OnOffClash findOnOffClashPairwise(const pimgen::Cover& cover)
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
