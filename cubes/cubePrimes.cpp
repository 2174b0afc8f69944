// The cube engine: the recursion over cofactors.
//
// For an input x, every multi-output prime of F either leaves x free or
// binds it. Those that leave x free are exactly the primes of
// G = F_x AND F_x' (a cube without x is inside F when it is inside both
// cofactors). A prime p of F_x is x.p, a prime of F, unless p is inside F_x'
// too, that is, unless p is an implicant of G; then p lies inside a prime g
// of G, which lies inside a prime of F_x, so p = g. Hence
//
//   primes(F) = primes(G) u x.(primes(F_x) - primes(G))
//                         u x'.(primes(F_x') - primes(G)),
//
// where "-" removes equal cubes only: no containment test at the merge. A
// cover of G is the cubes free in x with the pairwise intersections of the
// cubes that bind x one way and the other. When x is bound one way only
// (say no cube has x'), F_x' is the cubes free in x, G is F_x' and there are
// two calls, not three.
//
// For a binate x, the primes of G may also come as the largest meets of the
// cofactors' primes, when those are few (meetsPreferred). Before
// splitting, the outputs that a cube with every input free lists are set
// aside: every prime lists them, so the rest is solved without them (see
// splitOffFullOutputs). Leaves: no cube, one cube, and cubes that bind
// disjoint sets of inputs, whose primes are products of some of them
// (disjointPrimes). Solved sub-covers are remembered (Memo). bench/README.md
// has the measurements behind each choice.

#include "cubePrimes.h"

#include "../primes/wordBits.h"
#include "coverOps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cubes
{
namespace
{

// Thrown when a sub-function has more primes than the limit: the function
// itself has at least as many (each of a cofactor's primes, or of G's, is
// one of F's or equal to one of G's).
struct LimitReached {
};

// Sub-covers solved before, with their primes: the three calls of a split
// meet the same sub-cover again and again (the cofactors of G and of F_x
// share most of their cubes). Covers and primes lie in a few large blocks
// of words, found through an open-addressing table, so that the whole memo
// is freed at once when a call returns or is cancelled. A block is filled
// up to its capacity and never grows, so the words of an entry never move.
// An entry's primes follow its cover; its hash is the cover's coverHash.
struct MemoEntry {
    const std::uint64_t* cover; // sorted by words
    std::uint32_t coverWords;
    std::uint32_t primeCount;
};

// The table's slots hold hash tags (see hashTag), so that a probe past
// another entry costs no second cache miss.
struct Memo {
    std::vector<std::vector<std::uint64_t>> blocks;
    std::size_t words = 0; // in the blocks' entries
    std::vector<MemoEntry> entries;
    std::vector<std::uint64_t> slots;
};

// The memo keeps no more words than this (128 MiB); past it, sub-covers are
// solved again when met again. Measured on signet: 2.7 s at 2^22 words
// with a memo of one vector an entry, 1.7 s at 2^24 with this flat one
// (147 MiB peak); being a few blocks, it is freed at once, 11 ms from the
// cancel flag to the return.
constexpr std::size_t MEMO_MAX_WORDS = std::size_t{1} << 24;
static_assert(MEMO_MAX_WORDS <= 0xFFFF'FFFFu, "an entry's counts fit its 32-bit fields");

// An entry of more primes than this is kept only while the memo holds at
// most MEMO_LARGE_ENTRY_WORDS words, so that the rest of it is left to small
// sub-covers, which come back far more often: on signet one of 2 to 4
// cubes is met again 100 times and more for each kept, one of 8 cubes or
// more less than once, and the large ones used to fill the memo by the
// first 100,000 entries. Measured on signet against keeping every entry
// while there is room: 15.2 G instructions (callgrind) against 10.3 G at 24
// primes and a quarter (12.8, 10.5, 11.4 G at 16, 32 and 48 primes; 10.7 G
// with an eighth, 10.9 G with none).
constexpr std::size_t MEMO_FEW_PRIMES = 24;
constexpr std::size_t MEMO_LARGE_ENTRY_WORDS = MEMO_MAX_WORDS / 4;

// The memo takes its words in blocks of this many (2 MiB) or of one entry
// when larger: 64 blocks at most, and a small file takes one.
constexpr std::size_t MEMO_BLOCK_WORDS = std::size_t{1} << 18;

// The memo's table starts with this many slots and doubles when half full.
constexpr std::size_t MEMO_FIRST_SLOTS = std::size_t{1} << 12;

// How often an input is bound to 0 and to 1 over a cover.
struct InputCounts {
    std::vector<std::int32_t> zeros;
    std::vector<std::int32_t> ones;
};

// Storage that the recursion reuses, so that a step costs no allocation
// once the run is under way: the vectors of lists no longer needed, kept
// for the next lists to take, and the scratch of one step, which it uses
// and is done with before its next call of primesOf.
struct Scratch {
    std::vector<std::vector<std::uint64_t>> spareWords;
    InputCounts counts;
    std::vector<std::uint32_t> firstCubes;
    std::vector<std::uint32_t> secondCubes;
    std::vector<std::uint64_t> cube;
    std::vector<std::uint32_t> setSlots;
    std::vector<std::uint8_t> common; // marks of maximalMeets
    MaximalScratch maximal;
    std::vector<std::uint64_t> frames; // of disjointPrimes' walk
};

// Vectors given back are kept up to this many, and only up to this many
// words (128 KiB) each: 8 MiB at most lie idle, and most lists are small.
constexpr std::size_t SPARE_MAX_LISTS = 64;
constexpr std::size_t SPARE_MAX_WORDS = std::size_t{1} << 14;

struct Engine {
    std::int64_t maxPrimes; // 0 for none
    WorkMeter* meter;
    Memo memo;
    Scratch scratch;
};

// An empty list of shape, on the storage of a list given back when there
// is one.
CubeList takeList(Engine& engine, const CubeShape& shape)
{
    CubeList list;
    list.shape = shape;
    std::vector<std::vector<std::uint64_t>>& spare = engine.scratch.spareWords;
    if (!spare.empty()) {
        list.words.swap(spare.back());
        spare.pop_back();
    }
    return list;
}

// Keeps the storage of list, whose cubes are no longer needed, for
// takeList; list is left empty.
void giveBack(Engine& engine, CubeList& list)
{
    std::vector<std::vector<std::uint64_t>>& spare = engine.scratch.spareWords;
    const std::size_t capacity = list.words.capacity();
    if (capacity != 0 && capacity <= SPARE_MAX_WORDS && spare.size() < SPARE_MAX_LISTS) {
        list.words.clear();
        spare.push_back(std::move(list.words)); // reserved whole: cannot throw
    }
    list.words = std::vector<std::uint64_t>{};
}

std::size_t wordCount(const CubeShape& shape)
{
    return static_cast<std::size_t>(shape.words);
}

// The primes of a sub-cover: the memo's entry when it has one, else a list
// of their own.
// Primes just solved and kept stay in own as well, so that a caller that
// needs a list of them takes it without a copy.
struct Solved {
    CubeList own;                        // its shape is set either way
    const std::uint64_t* kept = nullptr; // in the memo, which outlives the call
    std::size_t count = 0;               // of kept
};

std::size_t solvedCount(const Solved& solved)
{
    return solved.kept != nullptr ? solved.count : cubeCount(solved.own);
}

const std::uint64_t* solvedCube(const Solved& solved, std::size_t index)
{
    if (solved.kept == nullptr) {
        return cubeAt(solved.own, index);
    }
    return solved.kept + index * static_cast<std::size_t>(solved.own.shape.words);
}

// The primes as a list of their own.
CubeList solvedList(Engine& engine, Solved&& solved)
{
    if (solved.kept == nullptr || !solved.own.words.empty() || solved.count == 0) {
        return std::move(solved.own);
    }
    CubeList list = takeList(engine, solved.own.shape);
    const std::uint64_t* first = solvedCube(solved, 0);
    list.words.assign(first, first + solved.count * static_cast<std::size_t>(list.shape.words));
    return list;
}

// Whether the words words at a and at b are equal (a loop: the lists
// compared are short, and a call of memcmp costs more than it saves).
bool wordsEqual(const std::uint64_t* a, const std::uint64_t* b, std::size_t words)
{
    for (std::size_t word = 0; word < words; ++word) {
        if (a[word] != b[word]) {
            return false;
        }
    }
    return true;
}

// Adds 1 to counts[first + i] for each input i whose low bit is set in
// literals, visiting the set bits only.
void addLiterals(std::vector<std::int32_t>& counts, std::int32_t first, std::uint64_t literals)
{
    for (std::uint64_t rest = literals; rest != 0; rest &= rest - 1) {
        const std::uint32_t bit = lowestBitPosition(rest);
        ++counts[static_cast<std::size_t>(first) + bit / 2];
    }
}

// Fills counts for cover.
void countLiterals(const CubeList& cover, InputCounts& counts, WorkMeter& meter)
{
    const CubeShape& shape = cover.shape;
    counts.zeros.assign(static_cast<std::size_t>(shape.inputs), 0);
    counts.ones.assign(static_cast<std::size_t>(shape.inputs), 0);
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        for (std::int32_t word = 0; word < shape.inputWords; ++word) {
            // A 0 is 0b01 (low bit alone), a 1 is 0b10 (high bit alone).
            const std::uint64_t w = cube[word];
            const std::uint64_t zeros = w & ~(w >> 1) & LOW_BITS;
            const std::uint64_t ones = (w >> 1) & ~w & LOW_BITS;
            if ((zeros | ones) == 0) {
                continue;
            }
            const std::int32_t first = word * INPUTS_PER_WORD;
            addLiterals(counts.zeros, first, zeros);
            addLiterals(counts.ones, first, ones);
        }
    }
    tickMeter(meter, static_cast<std::int64_t>(count) * shape.inputs);
}

// The input to split on: the one bound in the most cubes, and of those the
// least binate (a unate input costs two calls, not three). Measured against
// the most binate input first: signet 2.5 s against over 20 s, tlex-apex2
// 0.41 s against 2.5 s (bench/README.md). -1 when no cube binds any input.
std::int32_t pickSplitInput(const InputCounts& counts)
{
    std::int32_t best = -1;
    std::int32_t bestBound = 0;
    std::int32_t bestRarer = 0;
    for (std::size_t input = 0; input < counts.zeros.size(); ++input) {
        const std::int32_t zeros = counts.zeros[input];
        const std::int32_t ones = counts.ones[input];
        const std::int32_t bound = zeros + ones;
        const std::int32_t rarer = std::min(zeros, ones);
        if (bound > bestBound || (bound == bestBound && rarer < bestRarer)) {
            best = static_cast<std::int32_t>(input);
            bestBound = bound;
            bestRarer = rarer;
        }
    }
    return best;
}

// The cubes of cover that may take value (CODE_ZERO or CODE_ONE) at input,
// with input made free.
CubeList cofactor(Engine& engine, const CubeList& cover, std::int32_t input, std::uint64_t value)
{
    CubeList result = takeList(engine, cover.shape);
    result.words.reserve(cover.words.size());
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        if ((inputCode(cube, input) & value) != 0) {
            appendCube(result, cube);
            setInputCode(lastCube(result), input, CODE_DASH);
        }
    }
    return result;
}

// The cofactor of cover (no cube inside another) at input = value, with no
// cube inside another either. Two cubes bound to value, or two free ones,
// compare after freeing input as before, so only a free cube can have come
// inside a bound one.
CubeList maximalCofactor(Engine& engine, const CubeList& cover, std::int32_t input,
                         std::uint64_t value)
{
    const CubeShape& shape = cover.shape;
    CubeList result = takeList(engine, shape);
    result.words.reserve(cover.words.size());
    std::vector<std::uint32_t>& freeCubes = engine.scratch.firstCubes;
    freeCubes.clear();
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        const std::uint64_t code = inputCode(cube, input);
        if (code == CODE_DASH) {
            freeCubes.push_back(static_cast<std::uint32_t>(index));
        } else if (code == value) {
            appendCube(result, cube);
            setInputCode(lastCube(result), input, CODE_DASH);
        }
    }
    const std::size_t boundCount = cubeCount(result);
    for (const std::uint32_t index : freeCubes) {
        const std::uint64_t* cube = cubeAt(cover, index);
        bool inside = false;
        for (std::size_t bound = 0; bound < boundCount && !inside; ++bound) {
            inside = cubeContains(shape, cubeAt(result, bound), cube);
        }
        if (!inside) {
            appendCube(result, cube);
        }
    }
    tickMeter(*engine.meter, static_cast<std::int64_t>((freeCubes.size() * boundCount + count) *
                                                       wordCount(shape)));
    return result;
}

// A cover of F_x AND F_x' for a binate input x: the cubes free in x, and
// the non-empty intersections of a cube with x and one with x'.
CubeList cofactorProduct(Engine& engine, const CubeList& cover, std::int32_t input)
{
    WorkMeter& meter = *engine.meter;
    const CubeShape& shape = cover.shape;
    const std::size_t words = wordCount(shape);
    CubeList result = takeList(engine, shape);
    std::vector<std::uint32_t>& withOne = engine.scratch.firstCubes;
    std::vector<std::uint32_t>& withZero = engine.scratch.secondCubes;
    withOne.clear();
    withZero.clear();
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t code = inputCode(cubeAt(cover, index), input);
        if (code == CODE_DASH) {
            appendCube(result, cubeAt(cover, index));
        } else if (code == CODE_ONE) {
            withOne.push_back(static_cast<std::uint32_t>(index));
        } else {
            withZero.push_back(static_cast<std::uint32_t>(index));
        }
    }
    std::vector<std::uint64_t>& meet = engine.scratch.cube;
    meet.resize(words);
    for (const std::uint32_t one : withOne) {
        const std::uint64_t* a = cubeAt(cover, one);
        for (const std::uint32_t zero : withZero) {
            const std::uint64_t* b = cubeAt(cover, zero);
            for (std::size_t word = 0; word < words; ++word) {
                meet[word] = a[word] & b[word];
            }
            setInputCode(meet.data(), input, CODE_DASH);
            if (inputsNonEmpty(shape, meet.data()) && outputsNonEmpty(shape, meet.data())) {
                appendCube(result, meet.data());
            }
        }
        tickMeter(meter, static_cast<std::int64_t>(withZero.size() * words));
    }
    keepMaximalCubes(result, meter, engine.scratch.maximal);
    return result;
}

// The primes of G for a binate split come one of two ways: as the largest
// meets p n q of the cofactors' primes (|P1| |P0| meets, then containment
// among them), or by the recursion on the cover of G (|A| |B| cube pairs,
// A and B the cubes bound to 1 and to 0, then three more calls, of which
// the memo answers many). The meets win while there are at most this many
// per cube pair; measured against the recursion alone: bc0 0.42 G
// instructions (callgrind) against 1.87 G, tlex-apex2 2.62 G against
// 2.98 G, signet alike. More meets (2 to 16) help signet a little and cost
// spla four times over (0.02 s against 0.09 s at 8; bench/README.md).
constexpr std::size_t MEETS_PER_CUBE_PAIR = 1;

// Whether the meets of ones and zeros primes are the cheaper way to the
// primes of G, for a split whose cover binds withOne cubes to 1 and withZero
// to 0.
bool meetsPreferred(std::size_t ones, std::size_t zeros, std::size_t withOne, std::size_t withZero)
{
    return ones * zeros <= MEETS_PER_CUBE_PAIR * withOne * withZero;
}

// The primes of G from those of the two cofactors: the largest of the
// non-empty meets p n q. Marks in common (one's primes, then zero's) the
// primes that are primes of G too: such a prime p is a largest meet p' n q
// and lies inside p', so it is p' (both are primes of F_x), and p = p n q.
CubeList maximalMeets(Engine& engine, const Solved& one, const Solved& zero,
                      std::vector<std::uint8_t>& common)
{
    WorkMeter& meter = *engine.meter;
    const CubeShape& shape = one.own.shape;
    const std::size_t words = wordCount(shape);
    CubeList result = takeList(engine, shape);
    std::vector<std::uint64_t>& meet = engine.scratch.cube;
    meet.resize(words);
    const std::size_t oneCount = solvedCount(one);
    const std::size_t zeroCount = solvedCount(zero);
    common.assign(oneCount + zeroCount, 0);
    for (std::size_t p = 0; p < oneCount; ++p) {
        const std::uint64_t* a = solvedCube(one, p);
        for (std::size_t q = 0; q < zeroCount; ++q) {
            const std::uint64_t* b = solvedCube(zero, q);
            for (std::size_t word = 0; word < words; ++word) {
                meet[word] = a[word] & b[word];
            }
            if (inputsNonEmpty(shape, meet.data()) && outputsNonEmpty(shape, meet.data())) {
                appendCube(result, meet.data());
                common[p] =
                    static_cast<std::uint8_t>(common[p] | wordsEqual(meet.data(), a, words));
                common[oneCount + q] = static_cast<std::uint8_t>(common[oneCount + q] |
                                                                 wordsEqual(meet.data(), b, words));
            }
        }
        tickMeter(meter, static_cast<std::int64_t>(zeroCount * words));
    }
    keepMaximalCubes(result, meter, engine.scratch.maximal);
    return result;
}

// A hash of a cover for the memo, the same in any order of its cubes, so
// that it is taken before the sort and the memo's slot fetched while the
// cubes are sorted. Each word is mixed with its place in its cube on its
// own and the results summed, so that the words' multiplications do not
// wait for one another (a chain through the words took 14 % of signet's
// run); the sum is mixed again so that every bit reaches the low bits,
// which pick the slot.
std::uint64_t coverHash(const std::uint64_t* words, std::size_t count, std::size_t cubeWords)
{
    std::uint64_t hash = 0;
    for (std::size_t first = 0; first < count; first += cubeWords) {
        for (std::size_t word = 0; word < cubeWords; ++word) {
            const std::uint64_t mixed =
                (words[first + word] + (word + 1) * 0x9E37'79B9'7F4A'7C15u) *
                0xBF58'476D'1CE4'E5B9u;
            hash += mixed ^ (mixed >> 31);
        }
    }
    hash = (hash ^ (hash >> 32)) * 0x94D0'49BB'1331'11EBu;
    return hash ^ (hash >> 29);
}

// Asks for the cache line at address ahead of its use, where the compiler
// offers a way to.
void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

// A cheaper hash for the set of a split's primes, which hashes every prime
// of the cofactors: the words times odd constants, summed. Its top bits,
// which depend on every bit of every word, pick the slot.
std::uint64_t setHash(const std::uint64_t* cube, std::size_t words)
{
    std::uint64_t hash = 0;
    for (std::size_t word = 0; word < words; ++word) {
        hash += cube[word] * ((2 * word + 1) * 0x9E37'79B9'7F4A'7C15u);
    }
    return hash;
}

// An open-addressing set of the cubes of one list, by index + 1 (0 for an
// empty slot), in the engine's scratch: one set at a time.
struct CubeSet {
    const CubeList* list;
    const std::uint32_t* slots;
    std::uint32_t shift; // 64 - log2 of the slots
    std::size_t mask;
};

std::size_t setSlot(const CubeSet& set, const std::uint64_t* cube, std::size_t words)
{
    return static_cast<std::size_t>(setHash(cube, words) >> set.shift);
}

CubeSet makeCubeSet(Engine& engine, const CubeList& list)
{
    const std::size_t count = cubeCount(list);
    std::size_t size = 4;
    std::uint32_t bits = 2;
    while (size < 2 * count) {
        size *= 2;
        ++bits;
    }
    std::vector<std::uint32_t>& slots = engine.scratch.setSlots;
    slots.assign(size, 0);
    const CubeSet set{&list, slots.data(), 64 - bits, size - 1};
    const std::size_t words = wordCount(list.shape);
    for (std::size_t index = 0; index < count; ++index) {
        std::size_t slot = setSlot(set, cubeAt(list, index), words);
        while (slots[slot] != 0) {
            slot = (slot + 1) & set.mask;
        }
        slots[slot] = static_cast<std::uint32_t>(index + 1);
    }
    tickMeter(*engine.meter, static_cast<std::int64_t>(count * words));
    return set;
}

bool setHolds(const CubeSet& set, const std::uint64_t* cube)
{
    const std::size_t words = wordCount(set.list->shape);
    for (std::size_t slot = setSlot(set, cube, words); set.slots[slot] != 0;
         slot = (slot + 1) & set.mask) {
        if (wordsEqual(cube, cubeAt(*set.list, set.slots[slot] - 1), words)) {
            return true;
        }
    }
    return false;
}

// Whether outputs (words words of outputs) and among share an output.
bool hasOutputIn(const std::uint64_t* outputs, const std::uint64_t* among, std::size_t words)
{
    for (std::size_t word = 0; word < words; ++word) {
        if ((outputs[word] & among[word]) != 0) {
            return true;
        }
    }
    return false;
}

// Appends x.p (value CODE_ONE) or x'.p (CODE_ZERO) for every p of primes
// not marked in common (a mark for each prime, in their order).
void appendBound(CubeList& result, const Solved& primes, const std::uint8_t* common,
                 std::int32_t input, std::uint64_t value)
{
    const std::size_t count = solvedCount(primes);
    for (std::size_t index = 0; index < count; ++index) {
        if (common[index] == 0) {
            appendCube(result, solvedCube(primes, index));
            setInputCode(lastCube(result), input, value);
        }
    }
}

// appendBound for the p of primes that common (a set of the first cubes of
// result, which it reads through the list wherever the list moves them)
// does not hold.
void appendBoundOutside(CubeList& result, const Solved& primes, const CubeSet& common,
                        std::int32_t input, std::uint64_t value, WorkMeter& meter)
{
    const std::size_t count = solvedCount(primes);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* prime = solvedCube(primes, index);
        if (!setHolds(common, prime)) {
            appendCube(result, prime);
            setInputCode(lastCube(result), input, value);
        }
    }
    tickMeter(meter, static_cast<std::int64_t>(count * wordCount(primes.own.shape)));
}

Solved primesOf(Engine& engine, CubeList&& cover);

// Whether every input of cube is free (padding is 0b11 as well).
bool inputsFree(const CubeShape& shape, const std::uint64_t* cube)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        if (cube[word] != ~std::uint64_t{0}) {
            return false;
        }
    }
    return true;
}

// The outputs listed by a cube with every input free are 1 everywhere, so
// every prime lists them: solves the cover without them and adds them to
// each prime, with the cube itself when no prime is free in every input.
// Returns false, leaving result alone, when there is no such cube.
bool splitOffFullOutputs(Engine& engine, const CubeList& cover, CubeList& result)
{
    const CubeShape& shape = cover.shape;
    const std::size_t count = cubeCount(cover);
    std::size_t first = 0;
    while (first < count && !inputsFree(shape, cubeAt(cover, first))) {
        ++first;
    }
    if (first == count) {
        return false;
    }
    std::vector<std::uint64_t>& full = engine.scratch.cube;
    full.resize(wordCount(shape));
    makeInputUniverse(shape, full.data());
    for (std::size_t index = first; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        if (inputsFree(shape, cube)) {
            for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
                full[static_cast<std::size_t>(word)] |= cube[word];
            }
        }
    }
    if (!outputsNonEmpty(shape, full.data())) {
        return false;
    }
    // full lies in the scratch, which the call below reuses.
    CubeList fullCube = takeList(engine, shape);
    appendCube(fullCube, full.data());
    const std::uint64_t* outputs = cubeAt(fullCube, 0);
    CubeList rest = takeList(engine, shape);
    rest.words.reserve(cover.words.size());
    for (std::size_t index = 0; index < count; ++index) {
        appendCube(rest, cubeAt(cover, index));
        std::uint64_t* cube = cubeAt(rest, cubeCount(rest) - 1);
        for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
            cube[word] &= ~outputs[word];
        }
    }
    keepMaximalCubes(rest, *engine.meter, engine.scratch.maximal);
    result = solvedList(engine, primesOf(engine, std::move(rest)));
    bool freePrime = false;
    const std::size_t primeCount = cubeCount(result);
    for (std::size_t index = 0; index < primeCount; ++index) {
        std::uint64_t* prime = cubeAt(result, index);
        freePrime = freePrime || inputsFree(shape, prime);
        for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
            prime[word] |= outputs[word];
        }
    }
    if (!freePrime) {
        appendCube(result, outputs);
    }
    giveBack(engine, fullCube);
    return true;
}

// Every prime of a cover in which no input is bound by two cubes, directly.
// For such cubes c_1..c_k (none free in every input, so each has a literal)
// a cube P lies inside a union of some of them only when it lies inside one
// (a point of P outside each can be put together input by input, since they
// bind disjoint inputs). So (P, O) is an implicant when each output of O is
// listed by a c_i containing P, and a prime is (AND of c_i for i in S, the
// union of their outputs) for a set S of cubes each of which lists an
// output that no other cube of S lists: without one, dropping it gives a
// larger cube with the same outputs. Every subset of such an S is one too,
// so a walk over the cubes in order that adds a cube only while every
// member keeps an output of its own meets each S once. This replaced the
// split on all the literals of one cube at once (primes(F) = primes(R) u
// m.(primes(d u R) - primes(R)) for c = m.d and R the other cubes), which
// met the same covers over a whole tree of calls: signet 0.89 s to 0.81 s.
CubeList disjointPrimes(Engine& engine, const CubeList& cover)
{
    const CubeShape& shape = cover.shape;
    const std::size_t count = cubeCount(cover);
    const auto inputWords = static_cast<std::size_t>(shape.inputWords);
    const auto outputWords = static_cast<std::size_t>(shape.outputWords);
    // A frame a depth: the meet of the chosen cubes' inputs, then the
    // outputs listed once among them, then those listed twice or more.
    const std::size_t frameWords = inputWords + 2 * outputWords;
    std::vector<std::uint64_t>& frames = engine.scratch.frames;
    frames.assign((count + 1) * frameWords, 0);
    makeInputUniverse(shape, frames.data());
    std::vector<std::uint32_t>& chosen = engine.scratch.firstCubes;
    std::vector<std::uint32_t>& next = engine.scratch.secondCubes;
    chosen.assign(count, 0);
    next.assign(count + 1, 0);
    CubeList result = takeList(engine, shape);
    std::size_t depth = 0;
    while (true) {
        if (next[depth] == count) {
            if (depth == 0) {
                break;
            }
            --depth;
            continue;
        }
        const std::uint32_t index = next[depth]++;
        const std::uint64_t* cube = cubeAt(cover, index);
        const std::uint64_t* frame = frames.data() + depth * frameWords;
        std::uint64_t* deeper = frames.data() + (depth + 1) * frameWords;
        for (std::size_t word = 0; word < inputWords; ++word) {
            deeper[word] = frame[word] & cube[word];
        }
        for (std::size_t word = 0; word < outputWords; ++word) {
            const std::uint64_t outputs = cube[inputWords + word];
            const std::uint64_t once = frame[inputWords + word];
            const std::uint64_t twice = frame[inputWords + outputWords + word];
            deeper[inputWords + outputWords + word] = twice | (once & outputs);
            deeper[inputWords + word] = (once | outputs) & ~(twice | (once & outputs));
        }
        const std::uint64_t* onceNow = deeper + inputWords;
        bool ownOutputs = hasOutputIn(cube + inputWords, onceNow, outputWords);
        for (std::size_t member = 0; member < depth && ownOutputs; ++member) {
            ownOutputs =
                hasOutputIn(cubeAt(cover, chosen[member]) + inputWords, onceNow, outputWords);
        }
        tickMeter(*engine.meter, static_cast<std::int64_t>((depth + 1) * outputWords + 1));
        if (!ownOutputs) {
            continue;
        }
        for (std::size_t word = 0; word < inputWords; ++word) {
            result.words.push_back(deeper[word]);
        }
        for (std::size_t word = 0; word < outputWords; ++word) {
            result.words.push_back(deeper[inputWords + word] |
                                   deeper[inputWords + outputWords + word]);
        }
        // The products may be far more than the cubes: the limit is
        // checked as they come, not once they are all made.
        if (engine.maxPrimes > 0 &&
            static_cast<std::int64_t>(cubeCount(result)) > engine.maxPrimes) {
            throw LimitReached{};
        }
        chosen[depth] = index;
        ++depth;
        next[depth] = index + 1;
    }
    return result;
}

// Every prime of cover split on input: the primes of G, then those of the
// cofactors that G lacks, with input bound again.
CubeList splitPrimes(Engine& engine, const CubeList& cover, std::int32_t input)
{
    // The counts lie in the scratch, which the calls below reuse.
    const auto at = static_cast<std::size_t>(input);
    const auto withZero = static_cast<std::size_t>(engine.scratch.counts.zeros[at]);
    const auto withOne = static_cast<std::size_t>(engine.scratch.counts.ones[at]);
    // input is bound in the most cubes: in one, then no input is in two.
    if (withZero + withOne == 1) {
        return disjointPrimes(engine, cover);
    }
    CubeList result;
    if (withZero > 0 && withOne > 0) {
        Solved one = primesOf(engine, maximalCofactor(engine, cover, input, CODE_ONE));
        Solved zero = primesOf(engine, maximalCofactor(engine, cover, input, CODE_ZERO));
        const std::size_t bound = (solvedCount(one) + solvedCount(zero)) * wordCount(cover.shape);
        if (meetsPreferred(solvedCount(one), solvedCount(zero), withOne, withZero)) {
            std::vector<std::uint8_t>& common = engine.scratch.common;
            result = maximalMeets(engine, one, zero, common);
            result.words.reserve(result.words.size() + bound);
            appendBound(result, one, common.data(), input, CODE_ONE);
            appendBound(result, zero, common.data() + solvedCount(one), input, CODE_ZERO);
        } else {
            result = solvedList(engine, primesOf(engine, cofactorProduct(engine, cover, input)));
            result.words.reserve(result.words.size() + bound);
            const CubeSet common = makeCubeSet(engine, result);
            appendBoundOutside(result, one, common, input, CODE_ONE, *engine.meter);
            appendBoundOutside(result, zero, common, input, CODE_ZERO, *engine.meter);
        }
        giveBack(engine, one.own);
        giveBack(engine, zero.own);
        return result;
    }
    // Bound one way only: the other cofactor is the cubes free at input, and
    // it is G.
    const std::uint64_t value = withOne > 0 ? CODE_ONE : CODE_ZERO;
    Solved primes = primesOf(engine, maximalCofactor(engine, cover, input, value));
    result = solvedList(
        engine,
        primesOf(engine, cofactor(engine, cover, input, value == CODE_ONE ? CODE_ZERO : CODE_ONE)));
    result.words.reserve(result.words.size() + solvedCount(primes) * wordCount(cover.shape));
    appendBoundOutside(result, primes, makeCubeSet(engine, result), input, value, *engine.meter);
    giveBack(engine, primes.own);
    return result;
}

// Whether cube a comes before cube b in the order of their words.
bool wordsBefore(const std::uint64_t* a, const std::uint64_t* b, std::size_t words)
{
    for (std::size_t word = 0; word < words; ++word) {
        if (a[word] != b[word]) {
            return a[word] < b[word];
        }
    }
    return false;
}

// Sub-covers of at most this many cubes are sorted by swapping neighbours
// in place; most have a handful (5 on average on signet), for which that
// beats sorting indices and copying the cubes after them.
constexpr std::size_t SWAP_SORT_MAX_CUBES = 16;

// Sorts the cubes of cover by their words, so that equal sets of cubes are
// equal lists.
void sortByWords(CubeList& cover, WorkMeter& meter)
{
    const std::size_t count = cubeCount(cover);
    const std::size_t words = wordCount(cover.shape);
    if (count <= SWAP_SORT_MAX_CUBES) {
        std::uint64_t* first = cover.words.data();
        for (std::size_t next = 1; next < count; ++next) {
            for (std::uint64_t* cube = first + next * words;
                 cube != first && wordsBefore(cube, cube - words, words); cube -= words) {
                std::swap_ranges(cube, cube + words, cube - words);
            }
        }
        tickMeter(meter, static_cast<std::int64_t>(count * count * words));
        return;
    }
    std::vector<std::uint32_t> order(count);
    for (std::size_t index = 0; index < count; ++index) {
        order[index] = static_cast<std::uint32_t>(index);
    }
    std::sort(order.begin(), order.end(), [&cover, words](std::uint32_t a, std::uint32_t b) {
        return wordsBefore(cubeAt(cover, a), cubeAt(cover, b), words);
    });
    tickMeter(meter, static_cast<std::int64_t>(count * words) * 8);
    std::vector<std::uint64_t> sorted;
    sorted.reserve(cover.words.size());
    for (const std::uint32_t index : order) {
        sorted.insert(sorted.end(), cubeAt(cover, index), cubeAt(cover, index) + words);
    }
    cover.words.swap(sorted);
}

// A slot of the memo's table holds its entry's hash tag (the hash's high 32
// bits) above the entry's number + 1, or 0 for an empty slot: a probe
// compares tags in the table and reads an entry only when they agree.
constexpr std::uint64_t SLOT_ENTRY_BITS = 0xFFFF'FFFFu;

std::uint64_t hashTag(std::uint64_t hash)
{
    return hash & ~SLOT_ENTRY_BITS;
}

// The memo's entry for cover (sorted by words), or none.
const MemoEntry* findSolved(const Memo& memo, const CubeList& cover, std::uint64_t hash)
{
    if (memo.slots.empty()) {
        return nullptr;
    }
    const std::size_t mask = memo.slots.size() - 1;
    const std::uint64_t tag = hashTag(hash);
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask; memo.slots[slot] != 0;
         slot = (slot + 1) & mask) {
        const std::uint64_t held = memo.slots[slot];
        if (hashTag(held) != tag) {
            continue;
        }
        const MemoEntry& entry = memo.entries[static_cast<std::size_t>(held & SLOT_ENTRY_BITS) - 1];
        if (entry.coverWords == cover.words.size() &&
            wordsEqual(cover.words.data(), entry.cover, entry.coverWords)) {
            return &entry;
        }
    }
    return nullptr;
}

// Puts entry number index, of hash hash, into the memo's table.
void placeEntry(Memo& memo, std::size_t index, std::uint64_t hash)
{
    const std::size_t mask = memo.slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (memo.slots[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    memo.slots[slot] = hashTag(hash) | (index + 1);
}

// The memo's table with room for one more entry, at most half full; its
// entries' cubes are of shape.
void makeRoom(Memo& memo, const CubeShape& shape)
{
    if (2 * (memo.entries.size() + 1) <= memo.slots.size()) {
        return;
    }
    memo.slots.assign(std::max(MEMO_FIRST_SLOTS, 2 * memo.slots.size()), 0);
    for (std::size_t index = 0; index < memo.entries.size(); ++index) {
        const MemoEntry& entry = memo.entries[index];
        placeEntry(memo, index, coverHash(entry.cover, entry.coverWords, wordCount(shape)));
    }
}

Solved memoSolved(const MemoEntry& entry, const CubeShape& shape)
{
    Solved solved;
    solved.own.shape = shape;
    solved.kept = entry.cover + entry.coverWords;
    solved.count = entry.primeCount;
    return solved;
}

// Copies cover and primes into the memo, when there is room; gives back
// cover, and primes once copied.
Solved keepSolved(Engine& engine, CubeList& cover, std::uint64_t hash, CubeList&& primes)
{
    Memo& memo = engine.memo;
    const std::size_t words = cover.words.size() + primes.words.size();
    const std::size_t limit =
        cubeCount(primes) <= MEMO_FEW_PRIMES ? MEMO_MAX_WORDS : MEMO_LARGE_ENTRY_WORDS;
    if (memo.words + words > limit) {
        giveBack(engine, cover);
        Solved solved;
        solved.own = std::move(primes);
        return solved;
    }
    makeRoom(memo, cover.shape);
    if (memo.blocks.empty() || memo.blocks.back().capacity() - memo.blocks.back().size() < words) {
        memo.blocks.emplace_back();
        memo.blocks.back().reserve(std::max(MEMO_BLOCK_WORDS, words));
    }
    std::vector<std::uint64_t>& block = memo.blocks.back();
    const std::size_t at = block.size();
    block.insert(block.end(), cover.words.begin(), cover.words.end());
    block.insert(block.end(), primes.words.begin(), primes.words.end());
    memo.words += words;
    const MemoEntry entry{block.data() + at, static_cast<std::uint32_t>(cover.words.size()),
                          static_cast<std::uint32_t>(cubeCount(primes))};
    memo.entries.push_back(entry);
    placeEntry(memo, memo.entries.size() - 1, hash);
    giveBack(engine, cover);
    Solved solved = memoSolved(entry, cover.shape);
    solved.own = std::move(primes);
    return solved;
}

CubeList solvePrimes(Engine& engine, const CubeList& cover);

// Every prime of cover, in no particular order; cover has no empty cube and
// no cube inside another. Takes cover, to sort it in place.
Solved primesOf(Engine& engine, CubeList&& cover)
{
    if (cubeCount(cover) <= 1) {
        Solved solved;
        solved.own = std::move(cover);
        return solved;
    }
    const std::uint64_t hash =
        coverHash(cover.words.data(), cover.words.size(), wordCount(cover.shape));
    if (!engine.memo.slots.empty()) {
        prefetch(
            &engine.memo.slots[static_cast<std::size_t>(hash) & (engine.memo.slots.size() - 1)]);
    }
    sortByWords(cover, *engine.meter);
    const MemoEntry* entry = findSolved(engine.memo, cover, hash);
    if (entry != nullptr) {
        giveBack(engine, cover);
        return memoSolved(*entry, cover.shape);
    }
    CubeList result = solvePrimes(engine, cover);
    return keepSolved(engine, cover, hash, std::move(result));
}

CubeList solvePrimes(Engine& engine, const CubeList& cover)
{
    CubeList result;
    result.shape = cover.shape;
    if (!splitOffFullOutputs(engine, cover, result)) {
        countLiterals(cover, engine.scratch.counts, *engine.meter);
        const std::int32_t input = pickSplitInput(engine.scratch.counts);
        // Two or more cubes, none inside another, none free in every input:
        // some input is bound.
        result = splitPrimes(engine, cover, input);
    }
    if (engine.maxPrimes > 0 && static_cast<std::int64_t>(cubeCount(result)) > engine.maxPrimes) {
        throw LimitReached{};
    }
    return result;
}

} // namespace

bool findCubePrimes(const CubeList& onAndDontCare, std::int64_t maxPrimes, WorkMeter& meter,
                    CubeList& primes)
{
    primes = CubeList{};
    primes.shape = onAndDontCare.shape;
    Engine engine{maxPrimes, &meter, Memo{}, Scratch{}};
    engine.scratch.spareWords.reserve(SPARE_MAX_LISTS);
    CubeList cover = onAndDontCare;
    keepMaximalCubes(cover, meter);
    try {
        CubeList found = solvedList(engine, primesOf(engine, std::move(cover)));
        sortByText(found, meter);
        primes.words.swap(found.words);
    } catch (const LimitReached&) {
        return false;
    }
    return true;
}

} // namespace cubes
