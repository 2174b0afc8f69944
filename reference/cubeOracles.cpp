/*
 * Works out primes, complements and ON, OFF and DC sets of small multi-output covers by several
 * separate routes whose results can be compared. One route expands a cover into a table with a
 * word per input point, bit j for output j, and reads the answers off the table. Another recasts
 * the table as single-output functions for pimgen::findPrimes, and a third stays with cube lists
 * and complementCover. Input 0 is the leftmost character of a text and the highest bit of a point
 * throughout. Multi-output primes are texts of inputs, a space and outputs, returned sorted.
 * Random lists and covers supply material for these routes.
 */
#include "cubeOracles.h"

#include "../cubes/complement.h"
#include "../include/pimgen/pimgen.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace oracles
{
namespace
{

// The limit is checked before the shift and before a caller allocates a table of this size, since
// the size doubles with each input.
std::size_t pointCount(std::int32_t inputs)
{
    if (inputs > MAX_POINT_INPUTS) {
        throw std::invalid_argument("too many inputs for points");
    }
    return std::size_t{1} << inputs;
}

// The mask of the outputs in use, for example 7 for 3 outputs. From MAX_POINT_OUTPUTS on it is all
// ones, which avoids a shift by the width of the word.
std::uint64_t allOutputs(std::int32_t outputs)
{
    return outputs >= MAX_POINT_OUTPUTS ? ~std::uint64_t{0} : (std::uint64_t{1} << outputs) - 1u;
}

// Calls visit(x) for every point x of the cube whose input text is text
// ('0', '1', '-'; any other character has no point).
template <typename Visit> void forEachPointOfText(const std::string& text, Visit visit)
{
    const auto inputs = static_cast<std::int32_t>(text.size());
    std::uint32_t ones = 0;
    std::uint32_t dashes = 0;
    for (std::int32_t input = 0; input < inputs; ++input) {
        // Input 0 takes the highest bit. For "10-" ones is 4 and dashes is 1, so the points
        // visited are 5 and then 4. An empty text has the one point 0.
        const std::uint32_t bit = std::uint32_t{1} << (inputs - 1 - input);
        const char character = text[static_cast<std::size_t>(input)];
        if (character == '1') {
            ones |= bit;
        } else if (character == '-') {
            dashes |= bit;
        } else if (character != '0') {
            return;
        }
    }
    // Every submask of dashes, counting down from dashes itself.
    for (std::uint32_t part = dashes;; part = (part - 1u) & dashes) {
        visit(ones | part);
        // The test follows the visit because the submask 0 is a point too. Going on from 0 would
        // wrap back to dashes and never end.
        if (part == 0) {
            break;
        }
    }
}

// Whether the cube whose input text is text holds point, as
// forEachPointOfText would visit it.
bool textHolds(const std::string& text, std::uint32_t point)
{
    const auto inputs = static_cast<std::int32_t>(text.size());
    for (std::int32_t input = 0; input < inputs; ++input) {
        const char character = text[static_cast<std::size_t>(input)];
        const bool bit = ((point >> (inputs - 1 - input)) & 1u) != 0;
        // A character other than 0, 1 and - equals neither bit value, so such a text holds no
        // point, in step with forEachPointOfText.
        if (character != '-' && character != (bit ? '1' : '0')) {
            return false;
        }
    }
    return true;
}

// The text of cube c over n variables, of a single-output prime.
std::string primeTextOf(std::int32_t variables, pimgen::Prime prime)
{
    return pimgen::primeText(variables, prime);
}

// Runs the library's own prime search with default options and gives the primes as input texts.
// The texts are sorted so that the order in which the search finds primes plays no part in a
// comparison; a status other than ok becomes an exception.
std::vector<std::string> primesOfFunction(const pimgen::Function& function)
{
    std::vector<pimgen::Prime> primes;
    const pimgen::Status status = pimgen::findPrimes(function, pimgen::Options{}, primes);
    if (status != pimgen::Status::ok) {
        throw std::runtime_error(pimgen::statusText(status));
    }
    std::vector<std::string> texts;
    for (const pimgen::Prime prime : primes) {
        texts.push_back(primeTextOf(function.variables, prime));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Draws one position of characters evenly, so repeating a character raises its share: "1110--~"
// gives 1 three times in seven. The string must not be empty, or count - 1 would wrap around.
char randomOf(std::mt19937& random, const char* characters)
{
    const std::size_t count = std::char_traits<char>::length(characters);
    return characters[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

// Which output characters a type reads, and which set it leaves out.
struct TypeRule {
    bool readsOn;       // '1' is ON
    bool readsDontCare; // '-' is DC
    bool readsOff;      // '0' is OFF
};

// A set whose flag is false is not named by the cubes but derived from the others: OFF is the
// remainder for f and fd, ON for r and dr. With ON and OFF both read, as for fr and fdr, the
// points left over are DC. A value outside the enumeration is treated as fd.
TypeRule ruleOf(pimgen::PlaType type)
{
    switch (type) {
    case pimgen::PlaType::f:
        return {true, false, false};
    case pimgen::PlaType::fd:
        return {true, true, false};
    case pimgen::PlaType::fr:
        return {true, false, true};
    case pimgen::PlaType::fdr:
        return {true, true, true};
    case pimgen::PlaType::r:
        return {false, false, true};
    case pimgen::PlaType::dr:
        return {false, true, true};
    }
    return {true, true, false};
}

// The type's numeric value is the index, so the names must stay in the order of the enumeration's
// values.
const char* typeName(pimgen::PlaType type)
{
    static const char* const NAMES[] = {"f", "fd", "fr", "fdr", "r", "dr"};
    return NAMES[static_cast<std::size_t>(type)];
}

// The cubes of cover listed with character under some output, each with
// the outputs where it has that character.
cubes::CubeList cubesWith(const pimgen::Cover& cover, char character)
{
    // The shape is set before any cube is added, so a list that stays empty can still be used with
    // the others. Callers pass '\0' for a set the type does not read, which matches no ordinary
    // output character and gives such an empty list.
    cubes::CubeList list;
    list.shape = cubes::makeCubeShape(cover.inputs, cover.outputs);
    for (const pimgen::Cube& cube : cover.cubes) {
        std::string text = cube.inputs + " ";
        bool any = false;
        for (const char output : cube.outputs) {
            // The output character 2 is another spelling of -, here as in pointSetOf and
            // pointFunctionOf.
            const bool listed = output == character || (character == '-' && output == '2');
            text += listed ? '1' : '0';
            any = any || listed;
        }
        if (any) {
            const cubes::CubeList one = cubeListFromTexts(list.shape, {text});
            list.words.insert(list.words.end(), one.words.begin(), one.words.end());
        }
    }
    return list;
}

// Only words are copied, so both lists must have the same shape; otherwise the cubes of to would
// be cut at the wrong places.
void appendList(const cubes::CubeList& from, cubes::CubeList& to)
{
    to.words.insert(to.words.end(), from.words.begin(), from.words.end());
}

// Appends the cubes of from to to with their outputs cut to mask (one word
// per output word); cubes left with no output are dropped.
void appendMasked(const cubes::CubeList& from, const std::vector<std::uint64_t>& mask,
                  cubes::CubeList& to)
{
    const cubes::CubeShape& shape = from.shape;
    for (std::size_t index = 0; index < cubes::cubeCount(from); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(from, index);
        // The cube is copied because from must stay as it is: onAndDontCareOf builds its two
        // candidate lists once and only then cuts them. The output words follow the input words,
        // hence the offset by inputWords.
        std::vector<std::uint64_t> copy(cube, cube + shape.words);
        for (std::int32_t word = 0; word < shape.outputWords; ++word) {
            copy[static_cast<std::size_t>(shape.inputWords + word)] &=
                mask[static_cast<std::size_t>(word)];
        }
        if (cubes::outputsNonEmpty(shape, copy.data())) {
            to.words.insert(to.words.end(), copy.begin(), copy.end());
        }
    }
}

// Whether a cube of a and a cube of b share a (point, output) pair.
bool listsMeet(const cubes::CubeList& a, const cubes::CubeList& b)
{
    // The word-wise AND of two cubes is their intersection. It holds a pair only when no input is
    // left without a value and some output is shared, so both tests are needed. Every pair of
    // cubes is tried until one meets, and both lists must have the shape of a.
    const cubes::CubeShape& shape = a.shape;
    std::vector<std::uint64_t> both(static_cast<std::size_t>(shape.words));
    for (std::size_t i = 0; i < cubes::cubeCount(a); ++i) {
        for (std::size_t k = 0; k < cubes::cubeCount(b); ++k) {
            for (std::int32_t word = 0; word < shape.words; ++word) {
                both[static_cast<std::size_t>(word)] =
                    cubes::cubeAt(a, i)[word] & cubes::cubeAt(b, k)[word];
            }
            if (cubes::inputsNonEmpty(shape, both.data()) &&
                cubes::outputsNonEmpty(shape, both.data())) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Each text holds the inputs, one separator that is not looked at, and the outputs, so it needs at
// least inputs + 1 + outputs characters. An input character other than 0, 1 and - becomes
// CODE_EMPTY, which leaves the cube without points; an output character other than 1 leaves the
// output unlisted.
cubes::CubeList cubeListFromTexts(const cubes::CubeShape& shape,
                                  const std::vector<std::string>& texts)
{
    cubes::CubeList list;
    list.shape = shape;
    for (const std::string& text : texts) {
        // The pointer leads into the list's own words, so it is fetched anew for each text: a
        // later append may move them.
        std::uint64_t* cube = cubes::appendInputUniverse(list);
        for (std::int32_t input = 0; input < shape.inputs; ++input) {
            const char character = text[static_cast<std::size_t>(input)];
            const std::uint64_t code = character == '0'   ? cubes::CODE_ZERO
                                       : character == '1' ? cubes::CODE_ONE
                                       : character == '-' ? cubes::CODE_DASH
                                                          : cubes::CODE_EMPTY;
            cubes::setInputCode(cube, input, code);
        }
        for (std::int32_t output = 0; output < shape.outputs; ++output) {
            if (text[static_cast<std::size_t>(shape.inputs + 1 + output)] == '1') {
                cubes::addOutput(shape, cube, output);
            }
        }
    }
    return list;
}

// Entry x collects the outputs of every cube that holds x, by OR because cubes may overlap. Only
// the first output word is read, so a table covers the outputs that fit into one 64-bit word; a
// shape without output words gives zeros.
PointTable pointsOfCover(const cubes::CubeList& list)
{
    const cubes::CubeShape& shape = list.shape;
    PointTable table(pointCount(shape.inputs), 0);
    for (std::size_t index = 0; index < cubes::cubeCount(list); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(list, index);
        const std::uint64_t outputs = shape.outputWords == 0 ? 0 : cube[shape.inputWords];
        forEachPointOfText(inputTextOf(shape, cube),
                           [&table, outputs](std::uint32_t x) { table[x] |= outputs; });
    }
    return table;
}

PointTable complementOfPoints(const PointTable& table, std::int32_t outputs)
{
    PointTable complement(table.size());
    for (std::size_t x = 0; x < table.size(); ++x) {
        // The mask keeps the bits above the last output at 0. With 2 outputs an entry of 1 becomes
        // 2, not a word full of high ones.
        complement[x] = ~table[x] & allOutputs(outputs);
    }
    return complement;
}

// Answers for one point and one output by going through all cubes, without a table. It first notes
// which characters the cubes holding the point show, and only then applies the type, so the order
// of the cubes does not matter.
PointSet pointSetOf(const pimgen::Cover& cover, std::uint32_t point, std::int32_t output)
{
    bool one = false;
    bool zero = false;
    bool dash = false;
    for (const pimgen::Cube& cube : cover.cubes) {
        if (textHolds(cube.inputs, point)) {
            const char c = cube.outputs[static_cast<std::size_t>(output)];
            one = one || c == '1';
            zero = zero || c == '0';
            dash = dash || c == '-' || c == '2';
        }
    }
    const TypeRule rule = ruleOf(cover.type);
    // The order of the tests is the precedence: a named ON wins over OFF, and OFF over DC. If
    // nothing the type reads was seen, the point falls into the derived set. For fr, a point seen
    // only with - is DC through the last branch, not because the - was read.
    const PointSet set = one && rule.readsOn          ? PointSet::on
                         : zero && rule.readsOff      ? PointSet::off
                         : dash && rule.readsDontCare ? PointSet::dontCare
                         : !rule.readsOff             ? PointSet::off
                         : !rule.readsOn              ? PointSet::on
                                                      : PointSet::dontCare;
    // A phase shorter than the outputs leaves the remaining ones unswapped. A 0 exchanges ON and
    // OFF, while DC stays DC.
    const bool swapped = static_cast<std::size_t>(output) < cover.phase.size() &&
                         cover.phase[static_cast<std::size_t>(output)] == '0';
    if (!swapped || set == PointSet::dontCare) {
        return set;
    }
    return set == PointSet::on ? PointSet::off : PointSet::on;
}

PointTable unionOfPoints(const PointTable& a, const PointTable& b)
{
    PointTable both(a.size());
    for (std::size_t x = 0; x < a.size(); ++x) {
        both[x] = a[x] | b[x];
    }
    return both;
}

// True when every point of the cube has every output of outputMask; a cube without points or an
// empty mask passes. Only the first inputs characters are used, so a whole prime text with its
// outputs can be given.
bool cubeInsidePoints(const PointTable& table, std::int32_t inputs, const std::string& inputText,
                      std::uint64_t outputMask)
{
    bool inside = true;
    forEachPointOfText(inputText.substr(0, static_cast<std::size_t>(inputs)),
                       [&](std::uint32_t x) { inside = inside && (outputMask & ~table[x]) == 0; });
    return inside;
}

std::vector<std::string> primesByPoints(const PointTable& table, std::int32_t inputs,
                                        std::int32_t outputs)
{
    // Cube k has input i as digit i of k in base 3 (0, 1 or 2 for -), input
    // 0 the lowest digit. A cube with a - holds the points of both cubes
    // that put 0 and 1 there, which come before it.
    std::vector<std::size_t> power(static_cast<std::size_t>(inputs) + 1, 1);
    for (std::size_t i = 1; i < power.size(); ++i) {
        power[i] = power[i - 1] * 3;
    }
    const std::size_t cubeTotal = power.back();
    std::vector<std::uint64_t> largest(cubeTotal);
    for (std::size_t k = 0; k < cubeTotal; ++k) {
        std::uint32_t point = 0;
        std::size_t dashAt = power.size();
        for (std::size_t i = 0, rest = k; i < static_cast<std::size_t>(inputs); ++i, rest /= 3) {
            const std::size_t digit = rest % 3;
            if (digit == 2 && dashAt == power.size()) {
                dashAt = i;
            }
            point |= static_cast<std::uint32_t>(digit == 1)
                     << (inputs - 1 - static_cast<std::int32_t>(i));
        }
        // The largest output set valid on the whole cube. With 2 inputs, k = 5 is "-1": its lowest
        // dash is digit 0, so the result is the AND of entries 3 ("01") and 4 ("11"), both already
        // filled. The bits in point matter only when there is no dash.
        largest[k] = dashAt == power.size()
                         ? table[point] & allOutputs(outputs)
                         : largest[k - 2 * power[dashAt]] & largest[k - power[dashAt]];
    }
    std::vector<std::string> primes;
    for (std::size_t k = 0; k < cubeTotal; ++k) {
        if (largest[k] == 0) {
            continue;
        }
        bool prime = true;
        std::string text;
        for (std::size_t i = 0, rest = k; i < static_cast<std::size_t>(inputs); ++i, rest /= 3) {
            const std::size_t digit = rest % 3;
            text += "01-"[digit];
            // Raising digit i to 2 puts a dash at input i: for k = 3 ("01") the raised cubes are 5
            // ("-1") and 6 ("0-"). The cube is prime when each of them loses an output. One step
            // is enough, since larger cubes can only lose more, and the output part is already the
            // largest possible.
            const std::size_t raised = k + (2 - digit) * power[i];
            prime = prime && (digit == 2 || (largest[raised] & largest[k]) != largest[k]);
        }
        if (!prime) {
            continue;
        }
        text += ' ';
        for (std::int32_t output = 0; output < outputs; ++output) {
            text += ((largest[k] >> output) & 1u) != 0 ? '1' : '0';
        }
        primes.push_back(text);
    }
    std::sort(primes.begin(), primes.end());
    return primes;
}

std::vector<std::string> primesByPoints(const cubes::CubeList& list)
{
    return primesByPoints(pointsOfCover(list), list.shape.inputs, list.shape.outputs);
}

// The primes are those of ON and DC together, so every point and output that is not OFF enters the
// table. Each entry is asked of pointSetOf separately, which costs a pass over the cubes per point
// and output.
std::vector<std::string> primesByPoints(const pimgen::Cover& cover)
{
    PointTable table(pointCount(cover.inputs), 0);
    for (std::uint32_t x = 0; x < table.size(); ++x) {
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            if (pointSetOf(cover, x, output) != PointSet::off) {
                table[x] |= std::uint64_t{1} << output;
            }
        }
    }
    return primesByPoints(table, cover.inputs, cover.outputs);
}

// Turns the multi-output problem into one function of inputs + outputs variables. A minterm (x, y)
// belongs to it when every output set in y is on at x. Clearing a bit of y keeps a minterm inside,
// so in a prime an output variable is - when the output is listed and 0 when it is not.
std::vector<std::string> primesByReduction(const PointTable& table, std::int32_t inputs,
                                           std::int32_t outputs)
{
    const std::int32_t variables = inputs + outputs;
    pimgen::Function chi;
    chi.variables = variables;
    // Minterm (x, y) is x shifted over the y bits, y_j at bit outputs - 1 - j.
    for (std::uint32_t x = 0; x < table.size(); ++x) {
        for (std::uint32_t y = 0; y < (std::uint32_t{1} << outputs); ++y) {
            std::uint64_t listed = 0;
            for (std::int32_t output = 0; output < outputs; ++output) {
                // Turns y's bit order round into that of the table: with 2 outputs, y = 2 has y_0
                // set and gives listed = 1.
                listed |= static_cast<std::uint64_t>((y >> (outputs - 1 - output)) & 1u) << output;
            }
            if ((listed & ~table[x]) == 0) {
                chi.minterms.push_back(static_cast<std::int32_t>(x << outputs | y));
            }
        }
    }
    std::vector<std::string> primes;
    for (const std::string& text : primesOfFunction(chi)) {
        std::string outputsText;
        for (std::size_t position = static_cast<std::size_t>(inputs); position < text.size();
             ++position) {
            // A 1 here would contradict the rule that clearing an output bit stays inside the
            // function, so it is turned into a ? and reported below.
            outputsText += text[position] == '-' ? '1' : text[position] == '0' ? '0' : '?';
        }
        const std::string inputsText = text.substr(0, static_cast<std::size_t>(inputs));
        const bool bad = outputsText.find('?') != std::string::npos;
        const bool trivial = outputsText.find('1') == std::string::npos;
        // With y = 0 every x is inside, so the cube of all points without outputs may come out as
        // a prime. It lists no output and is dropped. Any other prime without outputs would lie
        // inside that cube, so it gets the "bad: " mark, which makes the text differ from every
        // regular prime text.
        if (trivial && inputsText == std::string(static_cast<std::size_t>(inputs), '-')) {
            continue;
        }
        primes.push_back((bad || trivial ? "bad: " : "") + inputsText + " " + outputsText);
    }
    std::sort(primes.begin(), primes.end());
    return primes;
}

// Takes one column of the table as a function of the inputs alone, so the texts returned have no
// output part.
std::vector<std::string> primesOfOutput(const PointTable& table, std::int32_t inputs,
                                        std::int32_t output)
{
    pimgen::Function function;
    function.variables = inputs;
    for (std::uint32_t x = 0; x < table.size(); ++x) {
        if (((table[x] >> output) & 1u) != 0) {
            function.minterms.push_back(static_cast<std::int32_t>(x));
        }
    }
    return primesOfFunction(function);
}

// Checks two properties and returns a sentence for each breach, none when both hold. A prime of a
// single output must be the input part of some listed prime with that output, because making its
// inputs larger would lose the output. Each listed prime must also hold on all outputs it names.
// Whether the listed primes are maximal is not tested here.
std::vector<std::string> perOutputFaults(const std::vector<std::string>& primes,
                                         const PointTable& table, std::int32_t inputs,
                                         std::int32_t outputs)
{
    std::vector<std::string> faults;
    const auto inputLength = static_cast<std::size_t>(inputs);
    for (std::int32_t output = 0; output < outputs; ++output) {
        // The extra 1 steps over the space between inputs and outputs.
        const auto column = inputLength + 1 + static_cast<std::size_t>(output);
        for (const std::string& single : primesOfOutput(table, inputs, output)) {
            const bool found = std::any_of(primes.begin(), primes.end(), [&](const std::string& p) {
                return p.compare(0, inputLength, single) == 0 && p[column] == '1';
            });
            if (!found) {
                faults.push_back("prime " + single + " of output " + std::to_string(output) +
                                 " is no multi-output prime's input part");
            }
        }
    }
    for (const std::string& prime : primes) {
        std::uint64_t listed = 0;
        for (std::int32_t output = 0; output < outputs; ++output) {
            const bool on = prime[inputLength + 1 + static_cast<std::size_t>(output)] == '1';
            listed |= static_cast<std::uint64_t>(on) << output;
        }
        if (!cubeInsidePoints(table, inputs, prime, listed)) {
            faults.push_back(prime + " is no implicant of every output it lists");
        }
    }
    return faults;
}

// Makes awkward lists on purpose of the shape asked for: one cube in eight, after the first,
// repeats an earlier one, some list no output, and about one in 24 has an input without a value.
// dashShare 0 gives no dashes, 1 gives nothing else.
cubes::CubeList randomCubeList(std::mt19937& random, std::int32_t inputs, std::int32_t outputs,
                               std::int32_t count, double dashShare)
{
    cubes::CubeList list;
    list.shape = cubes::makeCubeShape(inputs, outputs);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::uniform_int_distribution<std::int32_t> bit(0, 1);
    for (std::int32_t index = 0; index < count; ++index) {
        const std::size_t earlier = cubes::cubeCount(list);
        if (earlier > 0 && share(random) < 0.125) {
            const std::size_t copied =
                std::uniform_int_distribution<std::size_t>(0, earlier - 1)(random);
            // The cube is copied out first, because inserting a vector's own elements into it by
            // range is not allowed and growth could move them.
            const std::vector<std::uint64_t> copy(cubes::cubeAt(list, copied),
                                                  cubes::cubeAt(list, copied) + list.shape.words);
            list.words.insert(list.words.end(), copy.begin(), copy.end());
            continue;
        }
        std::uint64_t* cube = cubes::appendInputUniverse(list);
        for (std::int32_t input = 0; input < inputs; ++input) {
            if (share(random) >= dashShare) {
                cubes::setInputCode(cube, input,
                                    bit(random) == 0 ? cubes::CODE_ZERO : cubes::CODE_ONE);
            }
        }
        for (std::int32_t output = 0; output < outputs; ++output) {
            if (bit(random) == 1) {
                cubes::addOutput(list.shape, cube, output);
            }
        }
        // The test for inputs comes first, as the draw below needs a range that is not empty.
        if (inputs > 0 && share(random) < 1.0 / 24) {
            const std::int32_t input =
                std::uniform_int_distribution<std::int32_t>(0, inputs - 1)(random);
            cubes::setInputCode(cube, input, cubes::CODE_EMPTY);
        }
    }
    return list;
}

// Both limits must be at least 1. The type is drawn from the values 0 to 5, and one cover in four
// gets a phase. dashShare is drawn once per cover, so some covers are nearly all dashes and others
// nearly all fixed values. Cubes are drawn independently, so ON and OFF may clash.
pimgen::Cover randomPlaCover(std::mt19937& random, std::int32_t maxInputs, std::int32_t maxOutputs)
{
    pimgen::Cover cover;
    cover.inputs = std::uniform_int_distribution<std::int32_t>(1, maxInputs)(random);
    cover.outputs = std::uniform_int_distribution<std::int32_t>(1, maxOutputs)(random);
    cover.type =
        static_cast<pimgen::PlaType>(std::uniform_int_distribution<std::int32_t>(0, 5)(random));
    std::uniform_real_distribution<double> share(0.0, 1.0);
    if (share(random) < 0.25) {
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            cover.phase += randomOf(random, "01");
        }
    }
    const double dashShare = share(random);
    const std::int32_t count =
        std::uniform_int_distribution<std::int32_t>(0, 3 * cover.inputs + 4)(random);
    for (std::int32_t index = 0; index < count; ++index) {
        if (!cover.cubes.empty() && share(random) < 0.125) {
            const std::size_t copied =
                std::uniform_int_distribution<std::size_t>(0, cover.cubes.size() - 1)(random);
            const pimgen::Cube copy = cover.cubes[copied];
            cover.cubes.push_back(copy);
            continue;
        }
        pimgen::Cube cube;
        for (std::int32_t input = 0; input < cover.inputs; ++input) {
            cube.inputs += share(random) < dashShare ? '-' : randomOf(random, "01");
        }
        // About one cube in twelve has only 0 and ~ as outputs: it names no ON or DC point, though
        // its 0 still names OFF for the types that read it.
        const bool listsNothing = share(random) < 0.08;
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            cube.outputs += listsNothing ? randomOf(random, "0~") : randomOf(random, "1110--~");
        }
        cover.cubes.push_back(cube);
    }
    return cover;
}

std::string plaTextOf(const pimgen::Cover& cover)
{
    std::string text =
        ".i " + std::to_string(cover.inputs) + "\n.o " + std::to_string(cover.outputs) + "\n";
    // A PLA file without a type line is read as fd, so the line is written only for the other
    // types.
    if (cover.type != pimgen::PlaType::fd) {
        text += std::string(".type ") + typeName(cover.type) + "\n";
    }
    if (!cover.phase.empty()) {
        text += ".phase " + cover.phase + "\n";
    }
    text += ".p " + std::to_string(cover.cubes.size()) + "\n";
    for (const pimgen::Cube& cube : cover.cubes) {
        text += cube.inputs + " " + cube.outputs + "\n";
    }
    return text + ".e\n";
}

// Sorts all points into three tables at once, in an order that matters: mark what the cubes name,
// test for clashes, derive the set that the type leaves out, then apply the phase.
PointFunction pointFunctionOf(const pimgen::Cover& cover)
{
    const TypeRule rule = ruleOf(cover.type);
    const auto points = pointCount(cover.inputs);
    PointFunction function{PointTable(points, 0), PointTable(points, 0), PointTable(points, 0),
                           true};
    for (const pimgen::Cube& cube : cover.cubes) {
        for (std::int32_t output = 0; output < cover.outputs; ++output) {
            const char character = cube.outputs[static_cast<std::size_t>(output)];
            PointTable* set = character == '1' && rule.readsOn ? &function.on
                              : (character == '-' || character == '2') && rule.readsDontCare
                                  ? &function.dontCare
                              : character == '0' && rule.readsOff ? &function.off
                                                                  : nullptr;
            if (set != nullptr) {
                forEachPointOfText(cube.inputs, [set, output](std::uint32_t x) {
                    (*set)[x] |= std::uint64_t{1} << output;
                });
            }
        }
    }
    const std::uint64_t all = allOutputs(cover.outputs);
    for (std::size_t x = 0; x < points; ++x) {
        // The test must see only named points, so it comes before the derived set is filled in and
        // before any swap.
        function.consistent = function.consistent && (function.on[x] & function.off[x]) == 0;
        // For type f with 2 outputs, a point with on = 1 and no DC gets off = 2. ON and DC may
        // still overlap afterwards; only OFF is kept apart from DC.
        if (!rule.readsOff) {
            function.off[x] = all & ~(function.on[x] | function.dontCare[x]);
        } else if (!rule.readsOn) {
            function.on[x] = all & ~(function.off[x] | function.dontCare[x]);
        } else {
            function.dontCare[x] |= all & ~(function.on[x] | function.off[x]);
        }
        function.dontCare[x] &= ~function.off[x]; // a point named DC and OFF is OFF
    }
    for (std::size_t output = 0; output < cover.phase.size(); ++output) {
        if (cover.phase[output] != '0') {
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << output;
        for (std::size_t x = 0; x < points; ++x) {
            // The old ON word is kept because the next line overwrites it and OFF still needs its
            // bit. Only the bit of this output changes.
            const std::uint64_t on = function.on[x];
            function.on[x] = (on & ~bit) | (function.off[x] & bit);
            function.off[x] = (function.off[x] & ~bit) | (on & bit);
            function.dontCare[x] &= ~function.off[x]; // a DC point that was ON is OFF now
        }
    }
    return function;
}

// Reaches ON and DC with cube lists instead of points. It builds one list as if no output were
// swapped and one as if all were, then takes each output from the list that fits its phase.
// consistent becomes false when named ON and OFF cubes meet, but the result is built all the same.
cubes::CubeList onAndDontCareOf(const pimgen::Cover& cover, bool& consistent)
{
    const TypeRule rule = ruleOf(cover.type);
    const cubes::CubeList on = cubesWith(cover, rule.readsOn ? '1' : '\0');
    const cubes::CubeList dontCare = cubesWith(cover, rule.readsDontCare ? '-' : '\0');
    const cubes::CubeList off = cubesWith(cover, rule.readsOff ? '0' : '\0');
    consistent = !listsMeet(on, off);
    // Output by output, since OFF wins over DC and a clash is refused:
    //   f, fd:    ON u DC is what they name; after a swap, all but ON;
    //   fr, fdr:  ON u DC is all but OFF; after a swap, all but ON;
    //   r, dr:    ON u DC is all but OFF; after a swap (ON is all but
    //             OFF u DC), OFF u DC.
    WorkMeter meter = quietWorkMeter();
    cubes::CubeList named = on;
    appendList(dontCare, named);
    const cubes::CubeList kept = rule.readsOff ? cubes::complementCover(off, meter) : named;
    cubes::CubeList swapped;
    if (rule.readsOn) {
        swapped = cubes::complementCover(on, meter);
    } else {
        swapped = off;
        appendList(dontCare, swapped);
    }
    const cubes::CubeShape& shape = on.shape;
    // One bit per output, in words of 64: output 70 is bit 6 of word 1. Each output goes into
    // exactly one of the two masks.
    std::vector<std::uint64_t> positive(static_cast<std::size_t>(shape.outputWords), 0);
    std::vector<std::uint64_t> negative(positive.size(), 0);
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        const auto position = static_cast<std::size_t>(output);
        const bool flipped = position < cover.phase.size() && cover.phase[position] == '0';
        (flipped ? negative : positive)[position / 64] |= std::uint64_t{1} << (output % 64);
    }
    cubes::CubeList result;
    result.shape = shape;
    // As the masks share no output, the two parts cannot contradict each other. The same input
    // part may appear in both, once for each group of outputs.
    appendMasked(kept, positive, result);
    appendMasked(swapped, negative, result);
    return result;
}

} // namespace oracles
