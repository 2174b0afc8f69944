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
// cofactors' primes, when those are few (meetsPreferred). Literals that
// only one cube binds are split on all at once (ownLiteralsPrimes). Before
// splitting, the outputs that a cube with every input free lists are set
// aside: every prime lists them, so the rest is solved without them (see
// splitOffFullOutputs). Leaves: no cube, and one cube. Solved sub-covers
// are remembered (Memo). bench/README.md has the measurements behind each
// choice.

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
struct MemoEntry {
    std::uint64_t hash;
    const std::uint64_t* cover; // sorted by words
    std::size_t coverWords;
    const std::uint64_t* primes;
    std::size_t primeCount;
};

// A slot of the memo's table: the high 32 bits of the entry's hash above
// the entry's number + 1, or 0 for an empty slot. A lookup compares the
// hash's high bits in the table itself and reads an entry only when they
// agree, so that a probe past another entry costs no second cache miss.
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

// The memo takes its words in blocks of this many (2 MiB) or of one entry
// when larger: 64 blocks at most, and a small file takes one.
constexpr std::size_t MEMO_BLOCK_WORDS = std::size_t{1} << 18;

// The memo's table starts with this many slots and doubles when half full.
constexpr std::size_t MEMO_FIRST_SLOTS = std::size_t{1} << 12;

struct Engine {
    std::int64_t maxPrimes; // 0 for none
    WorkMeter* meter;
    Memo memo;
};

std::size_t wordCount(const CubeShape& shape)
{
    return static_cast<std::size_t>(shape.words);
}

// The primes of a sub-cover: the memo's entry when it has one, else a list
// of their own.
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
CubeList solvedList(Solved&& solved)
{
    if (solved.kept == nullptr) {
        return std::move(solved.own);
    }
    CubeList list;
    list.shape = solved.own.shape;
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

void appendCube(CubeList& list, const std::uint64_t* cube)
{
    list.words.insert(list.words.end(), cube, cube + wordCount(list.shape));
}

// How often an input is bound to 0 and to 1 over a cover.
struct InputCounts {
    std::vector<std::int32_t> zeros;
    std::vector<std::int32_t> ones;
};

// Adds 1 to counts[first + i] for each input i whose low bit is set in
// literals, visiting the set bits only.
void addLiterals(std::vector<std::int32_t>& counts, std::int32_t first, std::uint64_t literals)
{
    for (std::uint64_t rest = literals; rest != 0; rest &= rest - 1) {
        const std::uint32_t bit = lowestBitPosition(rest);
        ++counts[static_cast<std::size_t>(first) + bit / 2];
    }
}

InputCounts countLiterals(const CubeList& cover, WorkMeter& meter)
{
    const CubeShape& shape = cover.shape;
    InputCounts counts;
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
    return counts;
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
CubeList cofactor(const CubeList& cover, std::int32_t input, std::uint64_t value)
{
    CubeList result;
    result.shape = cover.shape;
    result.words.reserve(cover.words.size());
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        if ((inputCode(cube, input) & value) != 0) {
            appendCube(result, cube);
            setInputCode(cubeAt(result, cubeCount(result) - 1), input, CODE_DASH);
        }
    }
    return result;
}

// The cofactor of cover (no cube inside another) at input = value, with no
// cube inside another either. Two cubes bound to value, or two free ones,
// compare after freeing input as before, so only a free cube can have come
// inside a bound one.
CubeList maximalCofactor(const CubeList& cover, std::int32_t input, std::uint64_t value,
                         WorkMeter& meter)
{
    const CubeShape& shape = cover.shape;
    CubeList result;
    result.shape = shape;
    result.words.reserve(cover.words.size());
    std::vector<std::size_t> freeCubes;
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(cover, index);
        const std::uint64_t code = inputCode(cube, input);
        if (code == CODE_DASH) {
            freeCubes.push_back(index);
        } else if (code == value) {
            appendCube(result, cube);
            setInputCode(cubeAt(result, cubeCount(result) - 1), input, CODE_DASH);
        }
    }
    const std::size_t boundCount = cubeCount(result);
    for (const std::size_t index : freeCubes) {
        const std::uint64_t* cube = cubeAt(cover, index);
        bool inside = false;
        for (std::size_t bound = 0; bound < boundCount && !inside; ++bound) {
            inside = cubeContains(shape, cubeAt(result, bound), cube);
        }
        if (!inside) {
            appendCube(result, cube);
        }
    }
    tickMeter(meter, static_cast<std::int64_t>((freeCubes.size() * boundCount + count) *
                                               wordCount(shape)));
    return result;
}

// A cover of F_x AND F_x' for a binate input x: the cubes free in x, and
// the non-empty intersections of a cube with x and one with x'.
CubeList cofactorProduct(const CubeList& cover, std::int32_t input, WorkMeter& meter)
{
    const CubeShape& shape = cover.shape;
    const std::size_t words = wordCount(shape);
    CubeList result;
    result.shape = shape;
    std::vector<std::size_t> withOne;
    std::vector<std::size_t> withZero;
    const std::size_t count = cubeCount(cover);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t code = inputCode(cubeAt(cover, index), input);
        if (code == CODE_DASH) {
            appendCube(result, cubeAt(cover, index));
        } else if (code == CODE_ONE) {
            withOne.push_back(index);
        } else {
            withZero.push_back(index);
        }
    }
    std::vector<std::uint64_t> meet(words);
    for (const std::size_t one : withOne) {
        const std::uint64_t* a = cubeAt(cover, one);
        for (const std::size_t zero : withZero) {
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
    keepMaximalCubes(result, meter);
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
// non-empty meets p n q.
CubeList maximalMeets(const Solved& one, const Solved& zero, WorkMeter& meter)
{
    const CubeShape& shape = one.own.shape;
    const std::size_t words = wordCount(shape);
    CubeList result;
    result.shape = shape;
    std::vector<std::uint64_t> meet(words);
    const std::size_t zeroCount = solvedCount(zero);
    for (std::size_t p = 0; p < solvedCount(one); ++p) {
        const std::uint64_t* a = solvedCube(one, p);
        for (std::size_t q = 0; q < zeroCount; ++q) {
            const std::uint64_t* b = solvedCube(zero, q);
            for (std::size_t word = 0; word < words; ++word) {
                meet[word] = a[word] & b[word];
            }
            if (inputsNonEmpty(shape, meet.data()) && outputsNonEmpty(shape, meet.data())) {
                appendCube(result, meet.data());
            }
        }
        tickMeter(meter, static_cast<std::int64_t>(zeroCount * words));
    }
    keepMaximalCubes(result, meter);
    return result;
}

// A hash of a cube's words for the set of primes of G.
std::uint64_t cubeHash(const std::uint64_t* cube, std::size_t words)
{
    std::uint64_t hash = 0x9E37'79B9'7F4A'7C15u;
    for (std::size_t word = 0; word < words; ++word) {
        hash = (hash ^ cube[word]) * 0xBF58'476D'1CE4'E5B9u;
        hash ^= hash >> 31;
    }
    return hash;
}

// An open-addressing set of the cubes of one list, by index.
struct CubeSet {
    const CubeList* list;
    std::vector<std::uint32_t> slots; // index + 1; 0 for an empty slot
    std::size_t mask;
};

CubeSet makeCubeSet(const CubeList& list, WorkMeter& meter)
{
    const std::size_t count = cubeCount(list);
    std::size_t size = 4;
    while (size < 2 * count) {
        size *= 2;
    }
    CubeSet set{&list, std::vector<std::uint32_t>(size, 0), size - 1};
    const std::size_t words = wordCount(list.shape);
    for (std::size_t index = 0; index < count; ++index) {
        std::size_t slot =
            static_cast<std::size_t>(cubeHash(cubeAt(list, index), words)) & set.mask;
        while (set.slots[slot] != 0) {
            slot = (slot + 1) & set.mask;
        }
        set.slots[slot] = static_cast<std::uint32_t>(index + 1);
    }
    tickMeter(meter, static_cast<std::int64_t>(count * words));
    return set;
}

bool setHolds(const CubeSet& set, const std::uint64_t* cube)
{
    const std::size_t words = wordCount(set.list->shape);
    std::size_t slot = static_cast<std::size_t>(cubeHash(cube, words)) & set.mask;
    while (set.slots[slot] != 0) {
        const std::uint64_t* member = cubeAt(*set.list, set.slots[slot] - 1);
        if (wordsEqual(cube, member, words)) {
            return true;
        }
        slot = (slot + 1) & set.mask;
    }
    return false;
}

// Appends x.p (value CODE_ONE) or x'.p (CODE_ZERO) for every p of primes
// that common is without. common may index the first cubes of result: it
// reads them through the list, wherever the list has moved them.
void appendBound(CubeList& result, const Solved& primes, const CubeSet& common, std::int32_t input,
                 std::uint64_t value, WorkMeter& meter)
{
    const std::size_t count = solvedCount(primes);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* prime = solvedCube(primes, index);
        if (!setHolds(common, prime)) {
            appendCube(result, prime);
            setInputCode(cubeAt(result, cubeCount(result) - 1), input, value);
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
    std::vector<std::uint64_t> full(wordCount(shape), 0);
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
    CubeList rest;
    rest.shape = shape;
    for (std::size_t index = 0; index < count; ++index) {
        appendCube(rest, cubeAt(cover, index));
        std::uint64_t* cube = cubeAt(rest, cubeCount(rest) - 1);
        for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
            cube[word] &= ~full[static_cast<std::size_t>(word)];
        }
    }
    keepMaximalCubes(rest, *engine.meter);
    result = solvedList(primesOf(engine, std::move(rest)));
    bool freePrime = false;
    const std::size_t primeCount = cubeCount(result);
    for (std::size_t index = 0; index < primeCount; ++index) {
        std::uint64_t* prime = cubeAt(result, index);
        freePrime = freePrime || inputsFree(shape, prime);
        for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
            prime[word] |= full[static_cast<std::size_t>(word)];
        }
    }
    if (!freePrime) {
        appendCube(result, full.data());
    }
    return true;
}

// Every prime of cover split on all the literals of one cube c that no other
// cube binds (input among them), at once: with m their product and c = m.d,
// a prime binding some but not all of them would lie inside the other
// cubes R alone, which do not depend on them, so primes(F) = primes(R) u
// m.(primes(d u R) - primes(R)). Splitting on them one by one instead costs
// a call for each, and on a sparse cover, where most literals are of one
// cube only, the calls multiply.
CubeList ownLiteralsPrimes(Engine& engine, const CubeList& cover, std::int32_t input,
                           const InputCounts& counts)
{
    const CubeShape& shape = cover.shape;
    const std::size_t count = cubeCount(cover);
    std::size_t owner = 0;
    while (inputCode(cubeAt(cover, owner), input) == CODE_DASH) {
        ++owner;
    }
    const std::uint64_t* ownerCube = cubeAt(cover, owner);
    std::vector<std::uint64_t> freed(ownerCube, ownerCube + shape.words);
    std::vector<std::int32_t> own;
    for (std::int32_t other = 0; other < shape.inputs; ++other) {
        const auto at = static_cast<std::size_t>(other);
        if (counts.zeros[at] + counts.ones[at] == 1 && inputCode(ownerCube, other) != CODE_DASH) {
            own.push_back(other);
            setInputCode(freed.data(), other, CODE_DASH);
        }
    }
    // R keeps the parent's lack of contained cubes; d can only come to
    // contain cubes of R (a cube of R containing d would contain c).
    CubeList rest;
    rest.shape = shape;
    CubeList widened;
    widened.shape = shape;
    appendCube(widened, freed.data());
    for (std::size_t index = 0; index < count; ++index) {
        if (index != owner) {
            appendCube(rest, cubeAt(cover, index));
            if (!cubeContains(shape, freed.data(), cubeAt(cover, index))) {
                appendCube(widened, cubeAt(cover, index));
            }
        }
    }
    tickMeter(*engine.meter, static_cast<std::int64_t>(count * wordCount(shape)));
    CubeList result = solvedList(primesOf(engine, std::move(rest)));
    const CubeSet common = makeCubeSet(result, *engine.meter);
    const Solved primes = primesOf(engine, std::move(widened));
    const std::size_t wideCount = solvedCount(primes);
    for (std::size_t index = 0; index < wideCount; ++index) {
        if (setHolds(common, solvedCube(primes, index))) {
            continue;
        }
        appendCube(result, solvedCube(primes, index));
        std::uint64_t* prime = cubeAt(result, cubeCount(result) - 1);
        for (const std::int32_t other : own) {
            setInputCode(prime, other, inputCode(ownerCube, other));
        }
    }
    tickMeter(*engine.meter, static_cast<std::int64_t>(wideCount * wordCount(shape)));
    return result;
}

// Every prime of cover split on input: the primes of G, then those of the
// cofactors that G lacks, with input bound again.
CubeList splitPrimes(Engine& engine, const CubeList& cover, std::int32_t input,
                     const InputCounts& counts)
{
    const auto at = static_cast<std::size_t>(input);
    if (counts.zeros[at] + counts.ones[at] == 1) {
        return ownLiteralsPrimes(engine, cover, input, counts);
    }
    const bool binate = counts.zeros[at] > 0 && counts.ones[at] > 0;
    CubeList result;
    if (binate) {
        const Solved one = primesOf(engine, maximalCofactor(cover, input, CODE_ONE, *engine.meter));
        const Solved zero =
            primesOf(engine, maximalCofactor(cover, input, CODE_ZERO, *engine.meter));
        if (meetsPreferred(solvedCount(one), solvedCount(zero),
                           static_cast<std::size_t>(counts.ones[at]),
                           static_cast<std::size_t>(counts.zeros[at]))) {
            result = maximalMeets(one, zero, *engine.meter);
        } else {
            result = solvedList(primesOf(engine, cofactorProduct(cover, input, *engine.meter)));
        }
        const CubeSet common = makeCubeSet(result, *engine.meter);
        result.words.reserve(result.words.size() +
                             (solvedCount(one) + solvedCount(zero)) * wordCount(cover.shape));
        appendBound(result, one, common, input, CODE_ONE, *engine.meter);
        appendBound(result, zero, common, input, CODE_ZERO, *engine.meter);
        return result;
    }
    // Bound one way only: the other cofactor is the cubes free at input, and
    // it is G.
    const std::uint64_t value = counts.ones[at] > 0 ? CODE_ONE : CODE_ZERO;
    result = solvedList(
        primesOf(engine, cofactor(cover, input, value == CODE_ONE ? CODE_ZERO : CODE_ONE)));
    const CubeSet common = makeCubeSet(result, *engine.meter);
    const Solved primes = primesOf(engine, maximalCofactor(cover, input, value, *engine.meter));
    result.words.reserve(result.words.size() + solvedCount(primes) * wordCount(cover.shape));
    appendBound(result, primes, common, input, value, *engine.meter);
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
        if (entry.hash == hash && entry.coverWords == cover.words.size() &&
            wordsEqual(cover.words.data(), entry.cover, entry.coverWords)) {
            return &entry;
        }
    }
    return nullptr;
}

// Puts entry number index into the memo's table.
void placeEntry(Memo& memo, std::size_t index)
{
    const std::size_t mask = memo.slots.size() - 1;
    const std::uint64_t hash = memo.entries[index].hash;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (memo.slots[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    memo.slots[slot] = hashTag(hash) | (index + 1);
}

// The memo's table with room for one more entry, at most half full.
void makeRoom(Memo& memo)
{
    if (2 * (memo.entries.size() + 1) <= memo.slots.size()) {
        return;
    }
    memo.slots.assign(std::max(MEMO_FIRST_SLOTS, 2 * memo.slots.size()), 0);
    for (std::size_t index = 0; index < memo.entries.size(); ++index) {
        placeEntry(memo, index);
    }
}

Solved memoSolved(const MemoEntry& entry, const CubeShape& shape)
{
    Solved solved;
    solved.own.shape = shape;
    solved.kept = entry.primes;
    solved.count = entry.primeCount;
    return solved;
}

// Copies cover and primes into the memo, when there is room.
Solved keepSolved(Memo& memo, const CubeList& cover, std::uint64_t hash, CubeList primes)
{
    const std::size_t words = cover.words.size() + primes.words.size();
    if (memo.words + words > MEMO_MAX_WORDS) {
        Solved solved;
        solved.own = std::move(primes);
        return solved;
    }
    makeRoom(memo);
    if (memo.blocks.empty() || memo.blocks.back().capacity() - memo.blocks.back().size() < words) {
        memo.blocks.emplace_back();
        memo.blocks.back().reserve(std::max(MEMO_BLOCK_WORDS, words));
    }
    std::vector<std::uint64_t>& block = memo.blocks.back();
    const std::size_t at = block.size();
    block.insert(block.end(), cover.words.begin(), cover.words.end());
    block.insert(block.end(), primes.words.begin(), primes.words.end());
    memo.words += words;
    const MemoEntry entry{hash, block.data() + at, cover.words.size(),
                          block.data() + at + cover.words.size(), cubeCount(primes)};
    memo.entries.push_back(entry);
    placeEntry(memo, memo.entries.size() - 1);
    return memoSolved(entry, primes.shape);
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
    sortByWords(cover, *engine.meter);
    const std::uint64_t hash = cubeHash(cover.words.data(), cover.words.size());
    const MemoEntry* entry = findSolved(engine.memo, cover, hash);
    if (entry != nullptr) {
        return memoSolved(*entry, cover.shape);
    }
    CubeList result = solvePrimes(engine, cover);
    return keepSolved(engine.memo, cover, hash, std::move(result));
}

CubeList solvePrimes(Engine& engine, const CubeList& cover)
{
    CubeList result;
    result.shape = cover.shape;
    if (!splitOffFullOutputs(engine, cover, result)) {
        const InputCounts counts = countLiterals(cover, *engine.meter);
        const std::int32_t input = pickSplitInput(counts);
        // Two or more cubes, none inside another, none free in every input:
        // some input is bound.
        result = splitPrimes(engine, cover, input, counts);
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
    Engine engine{maxPrimes, &meter, Memo{}};
    CubeList cover = onAndDontCare;
    keepMaximalCubes(cover, meter);
    try {
        CubeList found = solvedList(primesOf(engine, std::move(cover)));
        sortByText(found, meter);
        primes.words.swap(found.words);
    } catch (const LimitReached&) {
        return false;
    }
    return true;
}

} // namespace cubes
