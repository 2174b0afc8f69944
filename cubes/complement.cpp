#include "complement.h"

#include "../primes/wordBits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Both the complement and the tautology check work on one output at a time,
// on the input parts alone (an InputCubes list). They split on an input,
// work on the two cofactors and join the halves:
//   - complement(F) = x' complement(F_x') + x complement(F_x);
//   - F is a tautology when F_x' and F_x both are.
// The input is the most binate one (the most cubes with its rarer literal),
// which keeps both cofactors small. A cover in which no input is binate is
// unate; there the leaves are quick: a unate cover is a tautology only when
// it holds the universe cube, and a unate input's cubes drop out of the
// tautology check (if no cube has x', F_x' is inside F_x, and F is a
// tautology exactly when F_x' is).
//
// The split goes as deep as there are inputs with a literal, so both walk
// it with a stack of their own on the heap, not the call stack; each level
// keeps only the cofactor still to do, the list it came from freed. Every
// list is a std::vector that its owner frees, so a throw of
// GenerationCancelled or std::bad_alloc leaves nothing allocated.

namespace cubes
{
namespace
{

// Cubes over the inputs alone: cube k is words[k * width] to
// words[(k + 1) * width - 1], as in a CubeList with no outputs. The width
// may be 0 (no input), hence the count of its own.
struct InputCubes {
    std::int32_t width = 0; // words a cube
    std::size_t count = 0;
    std::vector<std::uint64_t> words;
};

const std::uint64_t* inputCubeAt(const InputCubes& list, std::size_t index)
{
    return list.words.data() + index * static_cast<std::size_t>(list.width);
}

std::uint64_t* appendInputCube(InputCubes& list, const std::uint64_t* cube)
{
    const auto width = static_cast<std::size_t>(list.width);
    list.words.insert(list.words.end(), cube, cube + width);
    ++list.count;
    return list.words.data() + list.words.size() - width;
}

InputCubes makeInputCubes(std::int32_t width)
{
    InputCubes list;
    list.width = width;
    return list;
}

// The single cube with every input -.
InputCubes universeList(std::int32_t width)
{
    InputCubes list = makeInputCubes(width);
    list.words.assign(static_cast<std::size_t>(width), ~std::uint64_t{0});
    list.count = 1;
    return list;
}

// Every pair of a - is 0b11, padding included, so the universe is all ones.
bool isUniverse(const std::uint64_t* cube, std::int32_t width)
{
    for (std::int32_t word = 0; word < width; ++word) {
        if (cube[word] != ~std::uint64_t{0}) {
            return false;
        }
    }
    return true;
}

bool hasUniverse(const InputCubes& list)
{
    for (std::size_t index = 0; index < list.count; ++index) {
        if (isUniverse(inputCubeAt(list, index), list.width)) {
            return true;
        }
    }
    return false;
}

bool inputContains(const std::uint64_t* a, const std::uint64_t* b, std::int32_t width)
{
    for (std::int32_t word = 0; word < width; ++word) {
        if ((b[word] & ~a[word]) != 0) {
            return false;
        }
    }
    return true;
}

// Bit i of the result is set for every pair i of word that is not - (a 0,
// a 1 or empty): its low bit, where the pair's two bits are not both set.
std::uint64_t literalBits(std::uint64_t word)
{
    return ~(word & word >> 1) & LOW_BITS;
}

// Counts the set bits of a word with few of them.
std::int32_t bitCount(std::uint64_t bits)
{
    std::int32_t count = 0;
    for (; bits != 0; bits &= bits - 1) {
        ++count;
    }
    return count;
}

std::int32_t literalCount(const std::uint64_t* cube, std::int32_t width)
{
    std::int32_t count = 0;
    for (std::int32_t word = 0; word < width; ++word) {
        count += bitCount(literalBits(cube[word]));
    }
    return count;
}

// The index of the lowest set bit of bits (not 0).
std::int32_t lowestBitIndex(std::uint64_t bits)
{
    return static_cast<std::int32_t>(lowestBitPosition(bits));
}

// How often each input holds a 0 and a 1 across a list.
struct LiteralCounts {
    std::vector<std::int32_t> zeros;
    std::vector<std::int32_t> ones;
};

// Adds 1 to counts[32 * wordIndex + i] for every pair i flagged in bits.
void countPairs(std::uint64_t bits, std::int32_t wordIndex, std::vector<std::int32_t>& counts)
{
    for (; bits != 0; bits &= bits - 1) {
        const std::int32_t pair = lowestBitIndex(bits) / 2;
        ++counts[static_cast<std::size_t>(wordIndex * INPUTS_PER_WORD + pair)];
    }
}

// A 0 is the pair 0b01, whose high bit ("may be 1") is clear; a 1 is 0b10,
// whose low bit is clear. Padding is 0b11 and counts for neither.
LiteralCounts countLiterals(const InputCubes& list, WorkMeter& meter)
{
    LiteralCounts counts;
    const auto slots = static_cast<std::size_t>(list.width) * INPUTS_PER_WORD;
    counts.zeros.assign(slots, 0);
    counts.ones.assign(slots, 0);
    for (std::size_t index = 0; index < list.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(list, index);
        for (std::int32_t word = 0; word < list.width; ++word) {
            countPairs((~cube[word] >> 1) & LOW_BITS, word, counts.zeros);
            countPairs(~cube[word] & LOW_BITS, word, counts.ones);
        }
    }
    tickMeter(meter, static_cast<std::int64_t>(list.count) * list.width + 1);
    return counts;
}

// The input to split on, and whether the list is unate in it.
struct Split {
    std::int32_t input = -1; // -1 when no cube has a literal
    bool binate = false;     // both literals occur
    bool hasZero = false;    // some cube has the 0 of input
};

// The most binate input (most cubes with its rarer literal, then most
// literals), or, in a unate list, the input with the most literals.
Split chooseSplit(const LiteralCounts& counts)
{
    Split best;
    std::int32_t bestRarer = 0;
    std::int32_t bestTotal = 0;
    for (std::size_t input = 0; input < counts.zeros.size(); ++input) {
        const std::int32_t zeros = counts.zeros[input];
        const std::int32_t ones = counts.ones[input];
        const std::int32_t rarer = std::min(zeros, ones);
        const std::int32_t total = zeros + ones;
        if (total == 0 || rarer < bestRarer || (rarer == bestRarer && total <= bestTotal)) {
            continue;
        }
        best.input = static_cast<std::int32_t>(input);
        best.binate = rarer > 0;
        best.hasZero = zeros > 0;
        bestRarer = rarer;
        bestTotal = total;
    }
    return best;
}

// The cofactor of list by input = code (CODE_ZERO or CODE_ONE): the cubes
// that meet that half, with input made -.
InputCubes cofactor(const InputCubes& list, std::int32_t input, std::uint64_t code,
                    WorkMeter& meter)
{
    InputCubes half = makeInputCubes(list.width);
    for (std::size_t index = 0; index < list.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(list, index);
        if ((inputCode(cube, input) & code) != 0) {
            setInputCode(appendInputCube(half, cube), input, CODE_DASH);
        }
    }
    tickMeter(meter, static_cast<std::int64_t>(list.count) * list.width + 1);
    return half;
}

// The complement of one cube: one cube per literal, that literal flipped
// (0b01 and 0b10 swap) and every other input -.
InputCubes singleCubeComplement(const std::uint64_t* cube, std::int32_t width)
{
    InputCubes result = makeInputCubes(width);
    const std::vector<std::uint64_t> universe(static_cast<std::size_t>(width), ~std::uint64_t{0});
    for (std::int32_t word = 0; word < width; ++word) {
        for (std::uint64_t bits = literalBits(cube[word]); bits != 0; bits &= bits - 1) {
            const std::int32_t input = word * INPUTS_PER_WORD + lowestBitIndex(bits) / 2;
            std::uint64_t* flipped = appendInputCube(result, universe.data());
            setInputCode(flipped, input, inputCode(cube, input) ^ CODE_DASH);
        }
    }
    return result;
}

// Appends the cubes of from whose flag is keep, with input set to code.
void appendWithCode(const InputCubes& from, const std::vector<std::uint8_t>& flags,
                    std::uint8_t keep, std::int32_t input, std::uint64_t code, InputCubes& to)
{
    for (std::size_t index = 0; index < from.count; ++index) {
        if (flags[index] == keep) {
            setInputCode(appendInputCube(to, inputCubeAt(from, index)), input, code);
        }
    }
}

// Flags every cube of inner that some cube of outer contains.
std::vector<std::uint8_t> containedFlags(const InputCubes& inner, const InputCubes& outer,
                                         WorkMeter& meter)
{
    std::vector<std::uint8_t> flags(inner.count, 0);
    for (std::size_t index = 0; index < inner.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(inner, index);
        for (std::size_t other = 0; other < outer.count && flags[index] == 0; ++other) {
            flags[index] = inputContains(inputCubeAt(outer, other), cube, inner.width) ? 1 : 0;
        }
        tickMeter(meter, static_cast<std::int64_t>(outer.count) + 1);
    }
    return flags;
}

// Appends the cubes of list that no other cube contains (one of equal
// cubes), the cubes with fewer literals first.
void appendIrredundant(const InputCubes& list, InputCubes& to, WorkMeter& meter)
{
    std::vector<std::int32_t> literals(list.count);
    std::vector<std::size_t> order(list.count);
    for (std::size_t index = 0; index < list.count; ++index) {
        literals[index] = literalCount(inputCubeAt(list, index), list.width);
        order[index] = index;
    }
    // Ties by index: std::sort needs no buffer of its own, which
    // std::stable_sort would take with a silent fallback when memory is short.
    std::sort(order.begin(), order.end(), [&literals](std::size_t a, std::size_t b) {
        return literals[a] < literals[b] || (literals[a] == literals[b] && a < b);
    });
    const std::size_t first = to.count;
    for (const std::size_t index : order) {
        const std::uint64_t* cube = inputCubeAt(list, index);
        bool contained = false;
        for (std::size_t kept = first; kept < to.count && !contained; ++kept) {
            contained = inputContains(inputCubeAt(to, kept), cube, list.width);
        }
        tickMeter(meter, static_cast<std::int64_t>(to.count - first) + 1);
        if (!contained) {
            appendInputCube(to, cube);
        }
    }
}

InputCubes irredundant(const InputCubes& list, WorkMeter& meter)
{
    InputCubes kept = makeInputCubes(list.width);
    appendIrredundant(list, kept, meter);
    return kept;
}

// The cofactor of list by input = code, where no cube of list lies inside
// another, and none of the cofactor's either. Only the cubes that had the
// literal grow, and only a cube that was - there can come to lie inside
// one of them: two that grew lay inside each other before, and so did one
// that grew inside one that was -.
InputCubes irredundantCofactor(const InputCubes& list, std::int32_t input, std::uint64_t code,
                               WorkMeter& meter)
{
    InputCubes grown = makeInputCubes(list.width);
    InputCubes kept = makeInputCubes(list.width);
    for (std::size_t index = 0; index < list.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(list, index);
        if (inputCode(cube, input) == code) {
            setInputCode(appendInputCube(grown, cube), input, CODE_DASH);
        }
    }
    const std::vector<std::uint8_t> none(grown.count, 0);
    appendWithCode(grown, none, 0, input, CODE_DASH, kept);
    for (std::size_t index = 0; index < list.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(list, index);
        bool inside = inputCode(cube, input) != CODE_DASH;
        for (std::size_t other = 0; other < grown.count && !inside; ++other) {
            inside = inputContains(inputCubeAt(grown, other), cube, list.width);
        }
        tickMeter(meter, static_cast<std::int64_t>(grown.count) + 1);
        if (!inside) {
            appendInputCube(kept, cube);
        }
    }
    return kept;
}

// Joins x' low + x high, where low and high are the complements of the two
// cofactors (free of x, and neither holding a cube inside another of its
// own). A cube of one half inside a cube of the other needs no literal: x'
// c0 + x c1 = x' c0 + c1 when c1 is inside c0. When the list had no 0 of x,
// its x' cofactor is inside its x cofactor, so high is inside low: all of
// high goes free, and a cube of low inside one of them goes (likewise with
// no 1 of x). A flag of 1 marks a cube that needs no literal of x.
InputCubes joinHalves(const InputCubes& low, const InputCubes& high, const Split& split,
                      WorkMeter& meter)
{
    const bool lowMayRise = split.binate || !split.hasZero;
    const bool highMayRise = split.hasZero; // binate, or no 1 of x
    const std::vector<std::uint8_t> lowFree =
        lowMayRise ? containedFlags(low, high, meter) : std::vector<std::uint8_t>(low.count, 1);
    const std::vector<std::uint8_t> highFree =
        highMayRise ? containedFlags(high, low, meter) : std::vector<std::uint8_t>(high.count, 1);
    InputCubes joined = makeInputCubes(low.width);
    if (split.binate) {
        InputCubes raised = makeInputCubes(low.width);
        appendWithCode(low, lowFree, 1, split.input, CODE_DASH, raised);
        appendWithCode(high, highFree, 1, split.input, CODE_DASH, raised);
        appendIrredundant(raised, joined, meter);
    } else if (!split.hasZero) {
        appendWithCode(high, highFree, 1, split.input, CODE_DASH, joined); // low's go
    } else {
        appendWithCode(low, lowFree, 1, split.input, CODE_DASH, joined); // high's go
    }
    appendWithCode(low, lowFree, 0, split.input, CODE_ZERO, joined);
    appendWithCode(high, highFree, 0, split.input, CODE_ONE, joined);
    return joined;
}

// Frees the words of list, so that the walk holds only the cofactors it
// has not worked on yet.
void releaseWords(InputCubes& list)
{
    std::vector<std::uint64_t>().swap(list.words);
    list.count = 0;
}

// The complement of a list with no cube inside another, when it is quick:
// no cube, the universe among them, or one cube. Returns false for a list
// that needs a split.
bool leafComplement(const InputCubes& list, InputCubes& complement)
{
    if (list.count == 0) {
        complement = universeList(list.width);
    } else if (hasUniverse(list)) {
        complement = makeInputCubes(list.width);
    } else if (list.count == 1) {
        complement = singleCubeComplement(inputCubeAt(list, 0), list.width);
    } else {
        return false;
    }
    return true;
}

// A split whose x' half is being worked on (low empty) or done.
struct PendingSplit {
    Split split;
    InputCubes highList; // the x cofactor, until its turn
    InputCubes low;      // the complement of the x' cofactor, once known
    bool lowDone = false;
};

// Splits list, and its x' cofactors in turn, down to a leaf, pushing each
// split; returns the leaf's complement. Frees list.
InputCubes descendToLeaf(InputCubes list, std::vector<PendingSplit>& pending, WorkMeter& meter)
{
    InputCubes complement;
    while (!leafComplement(list, complement)) {
        PendingSplit next;
        next.split = chooseSplit(countLiterals(list, meter));
        next.highList = irredundantCofactor(list, next.split.input, CODE_ONE, meter);
        InputCubes lowList = irredundantCofactor(list, next.split.input, CODE_ZERO, meter);
        releaseWords(list);
        pending.push_back(std::move(next));
        list = std::move(lowList);
    }
    return complement;
}

// The complement of list, where no cube lies inside another; no cube of
// the complement does either. The recursion of the paradigm walked with a
// stack of its own, so that its depth (up to one level an input) costs no
// call stack. Takes list.
InputCubes complementOf(InputCubes list, WorkMeter& meter)
{
    std::vector<PendingSplit> pending;
    InputCubes done = descendToLeaf(std::move(list), pending, meter);
    while (!pending.empty()) {
        PendingSplit& top = pending.back();
        if (!top.lowDone) {
            top.low = std::move(done);
            top.lowDone = true;
            done = descendToLeaf(std::move(top.highList), pending, meter);
            continue;
        }
        done = joinHalves(top.low, done, top.split, meter);
        pending.pop_back();
    }
    return done;
}

// The cubes of list with no literal on any input that is unate in it.
InputCubes withoutUnateLiterals(const InputCubes& list, const LiteralCounts& counts)
{
    std::vector<std::uint64_t> unateMask(static_cast<std::size_t>(list.width), 0);
    for (std::size_t input = 0; input < counts.zeros.size(); ++input) {
        if ((counts.zeros[input] == 0) != (counts.ones[input] == 0)) {
            unateMask[input / INPUTS_PER_WORD] |= std::uint64_t{1} << (2 * (input % 32));
        }
    }
    InputCubes kept = makeInputCubes(list.width);
    for (std::size_t index = 0; index < list.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(list, index);
        bool free = true;
        for (std::int32_t word = 0; word < list.width && free; ++word) {
            free = (literalBits(cube[word]) & unateMask[static_cast<std::size_t>(word)]) == 0;
        }
        if (free) {
            appendInputCube(kept, cube);
        }
    }
    return kept;
}

bool hasUnateInput(const LiteralCounts& counts)
{
    for (std::size_t input = 0; input < counts.zeros.size(); ++input) {
        if ((counts.zeros[input] == 0) != (counts.ones[input] == 0)) {
            return true;
        }
    }
    return false;
}

// Whether list covers every point. A cofactor that holds the universe cube
// is true at once and is dropped; the others wait on a stack of their own,
// so that the depth of the split (up to one level an input) costs no call
// stack. Takes list.
bool isTautology(InputCubes list, WorkMeter& meter)
{
    std::vector<InputCubes> waiting;
    waiting.push_back(std::move(list));
    while (!waiting.empty()) {
        InputCubes current = std::move(waiting.back());
        waiting.pop_back();
        while (!hasUniverse(current)) {
            if (current.count == 0) {
                return false;
            }
            const LiteralCounts counts = countLiterals(current, meter);
            const Split split = chooseSplit(counts);
            if (!split.binate) {
                return false; // unate without the universe cube
            }
            if (hasUnateInput(counts)) {
                current = withoutUnateLiterals(current, counts);
                continue;
            }
            InputCubes high = cofactor(current, split.input, CODE_ONE, meter);
            current = cofactor(current, split.input, CODE_ZERO, meter);
            if (!hasUniverse(high)) {
                waiting.push_back(std::move(high));
            }
        }
    }
    return true;
}

// ---- covers with outputs ----

// The indices of the cubes of cover listed under output whose input part
// is not empty.
std::vector<std::int32_t> cubesOfOutput(const CubeList& cover, std::int32_t output)
{
    std::vector<std::int32_t> indices;
    for (std::size_t index = 0; index < cubeCount(cover); ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        if (hasOutput(cover.shape, cube, output) && inputsNonEmpty(cover.shape, cube)) {
            indices.push_back(static_cast<std::int32_t>(index));
        }
    }
    return indices;
}

InputCubes inputPartsOf(const CubeList& cover, const std::vector<std::int32_t>& indices)
{
    InputCubes list = makeInputCubes(cover.shape.inputWords);
    list.words.reserve(indices.size() * static_cast<std::size_t>(list.width));
    for (const std::int32_t index : indices) {
        appendInputCube(list, cubeAt(cover, static_cast<std::size_t>(index)));
    }
    return list;
}

// Appends each cube of inputs with the outputs of outputs to list.
void appendWithOutputs(const InputCubes& inputs, const std::vector<std::uint64_t>& outputs,
                       CubeList& list)
{
    for (std::size_t index = 0; index < inputs.count; ++index) {
        const std::uint64_t* cube = inputCubeAt(inputs, index);
        list.words.insert(list.words.end(), cube, cube + inputs.width);
        list.words.insert(list.words.end(), outputs.begin(), outputs.end());
    }
}

bool inputsLess(const CubeList& list, std::size_t a, std::size_t b)
{
    const std::uint64_t* cubeA = cubeAt(list, a);
    const std::uint64_t* cubeB = cubeAt(list, b);
    return std::lexicographical_compare(cubeA, cubeA + list.shape.inputWords, cubeB,
                                        cubeB + list.shape.inputWords);
}

bool inputsEqual(const CubeList& list, std::size_t a, std::size_t b)
{
    const std::uint64_t* cubeA = cubeAt(list, a);
    return std::equal(cubeA, cubeA + list.shape.inputWords, cubeAt(list, b));
}

// One cube per distinct input part of list, its outputs the union of
// theirs, sorted by the input words.
CubeList mergeEqualInputs(const CubeList& list, WorkMeter& meter)
{
    const std::size_t count = cubeCount(list);
    std::vector<std::size_t> order(count);
    for (std::size_t index = 0; index < count; ++index) {
        order[index] = index;
    }
    std::sort(order.begin(), order.end(),
              [&list](std::size_t a, std::size_t b) { return inputsLess(list, a, b); });
    tickMeter(meter, static_cast<std::int64_t>(count) * list.shape.words + 1);
    CubeList merged;
    merged.shape = list.shape;
    const auto words = static_cast<std::size_t>(list.shape.words);
    merged.words.reserve(list.words.size());
    for (std::size_t position = 0; position < count; ++position) {
        const std::uint64_t* cube = cubeAt(list, order[position]);
        if (position > 0 && inputsEqual(list, order[position - 1], order[position])) {
            std::uint64_t* last = merged.words.data() + merged.words.size() - words;
            for (std::int32_t word = list.shape.inputWords; word < list.shape.words; ++word) {
                last[word] |= cube[word];
            }
            continue;
        }
        merged.words.insert(merged.words.end(), cube, cube + words);
    }
    return merged;
}

// The output bit set of output alone.
std::vector<std::uint64_t> outputSetOf(const CubeShape& shape, std::int32_t output)
{
    std::vector<std::uint64_t> outputs(static_cast<std::size_t>(shape.outputWords), 0);
    outputs[static_cast<std::size_t>(output / OUTPUTS_PER_WORD)] = std::uint64_t{1}
                                                                   << (output % OUTPUTS_PER_WORD);
    return outputs;
}

// The inputs of cube as a list of one, made - wherever cube has a literal:
// OR-ing it into a cube that meets cube gives that cube's cofactor by cube.
std::vector<std::uint64_t> literalPairs(const std::uint64_t* cube, std::int32_t width)
{
    std::vector<std::uint64_t> pairs(static_cast<std::size_t>(width));
    for (std::int32_t word = 0; word < width; ++word) {
        const std::uint64_t bits = literalBits(cube[word]);
        pairs[static_cast<std::size_t>(word)] = bits | bits << 1;
    }
    return pairs;
}

// Whether a and b share a point of the inputs: no pair of a & b is empty.
bool inputsMeet(const std::uint64_t* a, const std::uint64_t* b, std::int32_t width)
{
    for (std::int32_t word = 0; word < width; ++word) {
        const std::uint64_t both = a[word] & b[word];
        if (((both | both >> 1) & LOW_BITS) != LOW_BITS) {
            return false;
        }
    }
    return true;
}

// The cofactors by cube of the cubes of cover under output that meet cube.
InputCubes cofactorsUnder(const CubeList& cover, const std::uint64_t* cube,
                          const std::vector<std::uint64_t>& pairs, std::int32_t output,
                          std::vector<std::int32_t>& indices)
{
    const std::int32_t width = cover.shape.inputWords;
    InputCubes list = makeInputCubes(width);
    indices.clear();
    for (std::size_t index = 0; index < cubeCount(cover); ++index) {
        const std::uint64_t* other = cubeAt(cover, index);
        if (!hasOutput(cover.shape, other, output) || !inputsMeet(other, cube, width)) {
            continue;
        }
        indices.push_back(static_cast<std::int32_t>(index));
        std::uint64_t* added = appendInputCube(list, other);
        for (std::int32_t word = 0; word < width; ++word) {
            added[word] |= pairs[static_cast<std::size_t>(word)];
        }
    }
    return list;
}

} // namespace

CubeList complementCover(const CubeList& cover, WorkMeter& meter)
{
    CubeList all;
    all.shape = cover.shape;
    // Outputs listed under the same cubes have the same complement: it is
    // worked out once, for the first of them, and the rest join its cubes.
    std::map<std::vector<std::int32_t>, std::size_t> firstWithCubes;
    std::vector<std::vector<std::uint64_t>> groupOutputs;
    std::vector<InputCubes> groupComplements;
    for (std::int32_t output = 0; output < cover.shape.outputs; ++output) {
        std::vector<std::int32_t> indices = cubesOfOutput(cover, output);
        const auto found = firstWithCubes.find(indices);
        if (found != firstWithCubes.end()) {
            const std::size_t word = static_cast<std::size_t>(output / OUTPUTS_PER_WORD);
            groupOutputs[found->second][word] |= std::uint64_t{1} << (output % OUTPUTS_PER_WORD);
            continue;
        }
        groupComplements.push_back(
            complementOf(irredundant(inputPartsOf(cover, indices), meter), meter));
        groupOutputs.push_back(outputSetOf(cover.shape, output));
        firstWithCubes.emplace(std::move(indices), groupOutputs.size() - 1);
    }
    for (std::size_t group = 0; group < groupOutputs.size(); ++group) {
        appendWithOutputs(groupComplements[group], groupOutputs[group], all);
    }
    return mergeEqualInputs(all, meter);
}

bool coverContainsCube(const CubeList& cover, const std::uint64_t* cube, WorkMeter& meter)
{
    const CubeShape& shape = cover.shape;
    if (!inputsNonEmpty(shape, cube) || !outputsNonEmpty(shape, cube)) {
        return true;
    }
    const std::vector<std::uint64_t> pairs = literalPairs(cube, shape.inputWords);
    // Outputs whose cubes meeting cube are the same give the same answer.
    std::vector<std::int32_t> indices;
    std::vector<std::int32_t> lastIndices;
    bool checkedAny = false;
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        if (!hasOutput(shape, cube, output)) {
            continue;
        }
        InputCubes list = cofactorsUnder(cover, cube, pairs, output, indices);
        tickMeter(meter, static_cast<std::int64_t>(cubeCount(cover)) + 1);
        if (checkedAny && indices == lastIndices) {
            continue;
        }
        if (!isTautology(std::move(list), meter)) {
            return false;
        }
        checkedAny = true;
        lastIndices.swap(indices);
    }
    return true;
}

bool coverContainsCover(const CubeList& cover, const CubeList& inner, WorkMeter& meter)
{
    for (std::size_t index = 0; index < cubeCount(inner); ++index) {
        if (!coverContainsCube(cover, cubeAt(inner, index), meter)) {
            return false;
        }
    }
    return true;
}

} // namespace cubes
