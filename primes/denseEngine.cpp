// The dense engine: a depth-first walk over dash sets D on bitmaps of all
// 2^width points.
//
// The bitmap of D has bit m set when the cube with dashes D and ones m is an
// implicant; every bit m that has a bit of D set stays zero, so each implicant
// appears once, at its 0-corner. The bitmap of {} is the point set itself.
// D grows only by a dash j above its highest dash, so every dash set is met
// once, and the bitmap of D + j is I_D[m] & I_D[m | 2^j] over the m with bit j
// clear. An implicant (m, D) is prime when no neighbour m ^ 2^j with j outside
// D is in I_D. A dash set whose bitmap is empty has no implicant below it, so
// its subtree ends there; so does one of d dashes when 2^(d + 1) is more than
// the number of points.
//
// Layout: point m is bit m % 64 of word m / 64. A dash j < 6 pairs bits inside
// a word; a dash j >= 6 pairs word i with word i ^ 2^(j - 6), and only the
// words whose index has those bits clear can hold anything. Below width 6 the
// points fill the low 2^width bits of a single word and only in-word dashes
// exist, so the same code runs with nothing above those bits.

#include "../terms/terms.h"
#include "engines.h"
#include "wordBits.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

using Word = std::uint64_t;

// Point m sits in word m >> WORD_SHIFT, at bit m & WORD_BIT_MASK.
constexpr std::int32_t WORD_SHIFT = 6;
constexpr std::uint32_t WORD_BIT_MASK = 63u;

// The single-bit mask of a bit position (0 to 31).
std::uint32_t bitOf(std::int32_t position)
{
    return std::uint32_t{1} << static_cast<std::uint32_t>(position);
}

struct DenseWalk {
    std::int32_t width;
    std::uint32_t wordCount;      // words of one bitmap: 2^(width - 6), at least 1
    std::uint32_t inWordDashes;   // the dashes j < 6 that exist at this width
    std::int32_t deepest;         // most dashes an implicant can have (2^d points)
    std::vector<Word> bitmaps;    // the bitmap of depth d starts at d * wordCount
    std::vector<MaskCube> primes; // found so far, distinct
    WorkMeter* meter;             // not owned
};

struct DashSet {
    std::uint32_t dashes;
    std::int32_t depth;   // number of dashes; picks the bitmap
    std::int32_t highest; // highest dash, -1 for none
};

Word* bitmapAt(DenseWalk& walk, std::int32_t depth)
{
    return walk.bitmaps.data() + static_cast<std::uint32_t>(depth) * walk.wordCount;
}

// Word indices whose points have every dash j >= 6 at zero: the words of
// the bitmap that can hold anything, and the word offsets of the neighbours
// outside the dashes.
std::uint32_t freeWordBits(const DenseWalk& walk, std::uint32_t dashes)
{
    return (walk.wordCount - 1u) & ~(dashes >> WORD_SHIFT);
}

// The bits of x moved to their partners across the in-word dash j.
Word inWordPartners(Word x, std::int32_t dash)
{
    const std::uint32_t shift = bitOf(dash);
    return ((x >> shift) & LOWER_HALF[dash]) | ((x & LOWER_HALF[dash]) << shift);
}

// The bits of word x (at index in bitmap words) that have a neighbour in the
// bitmap across some dash outside dashes; may stop early once every bit of x
// has one.
Word coveredBits(const DenseWalk& walk, const Word* words, std::uint32_t index, Word x,
                 std::uint32_t dashes)
{
    Word covered = 0;
    const std::uint32_t inWord = walk.inWordDashes & ~dashes;
    for (std::int32_t dash = 0; dash < WORD_SHIFT && (x & ~covered) != 0u; ++dash) {
        if ((inWord >> static_cast<std::uint32_t>(dash) & 1u) != 0u) {
            covered |= inWordPartners(x, dash);
        }
    }
    // Each set bit of the free word bits is one dash j >= 6 outside dashes.
    for (std::uint32_t rest = freeWordBits(walk, dashes); rest != 0u && (x & ~covered) != 0u;
         rest &= rest - 1u) {
        covered |= words[index ^ (rest & (~rest + 1u))];
    }
    return covered;
}

// Records a prime for every bit of primeBits, bit b standing for the point
// index * 64 + b.
void addPrimes(DenseWalk& walk, std::uint32_t index, Word primeBits, std::uint32_t dashes)
{
    for (Word rest = primeBits; rest != 0u; rest &= rest - 1u) {
        const std::uint32_t bit = lowestBitPosition(rest);
        walk.primes.push_back(MaskCube{(index << WORD_SHIFT) | bit, dashes});
    }
}

// Word index of the bitmap of set + dash from the bitmap of set: the
// implicants whose partner across dash is an implicant too, kept at the
// lower point of each pair.
Word extendedWord(const Word* words, std::uint32_t index, std::int32_t dash)
{
    const Word x = words[index];
    if (dash < WORD_SHIFT) {
        const std::uint32_t shift = bitOf(dash);
        return x & (x >> shift) & LOWER_HALF[dash];
    }
    const std::uint32_t offset = bitOf(dash - WORD_SHIFT);
    return x & words[index | offset];
}

// Writes the bitmap of set + dash into the next depth; returns whether it
// holds any implicant.
bool extendBitmap(DenseWalk& walk, const DashSet& set, std::int32_t dash)
{
    const Word* words = bitmapAt(walk, set.depth);
    Word* next = bitmapAt(walk, set.depth + 1);
    const std::uint32_t freeWords = freeWordBits(walk, set.dashes | bitOf(dash));
    Word any = 0;
    for (std::uint32_t index = 0;; index = (index - freeWords) & freeWords) {
        const Word word = extendedWord(words, index, dash);
        next[index] = word;
        any |= word;
        if (index == freeWords) {
            return any != 0u;
        }
    }
}

// The first dash that extends set, or width when set has no extension: its
// dashes run up to the top, or no cube with more dashes fits in the points.
std::int32_t firstExtension(const DenseWalk& walk, const DashSet& set)
{
    return set.depth < walk.deepest ? set.highest + 1 : walk.width;
}

// Records the primes of set and, when firstDash < width, writes the bitmap of
// set + firstDash into the next depth in the same pass; returns whether that
// bitmap holds any implicant.
bool scanDashSet(DenseWalk& walk, const DashSet& set, std::int32_t firstDash)
{
    const Word* words = bitmapAt(walk, set.depth);
    Word* next = firstDash < walk.width ? bitmapAt(walk, set.depth + 1) : nullptr;
    const std::uint32_t freeWords = freeWordBits(walk, set.dashes);
    const std::uint32_t skipped = firstDash >= WORD_SHIFT ? bitOf(firstDash - WORD_SHIFT) : 0u;
    Word any = 0;
    for (std::uint32_t index = 0;; index = (index - freeWords) & freeWords) {
        const Word x = words[index];
        if (x != 0u) {
            addPrimes(walk, index, x & ~coveredBits(walk, words, index, x, set.dashes), set.dashes);
        }
        if (next != nullptr && (index & skipped) == 0u) {
            next[index] = x != 0u ? extendedWord(words, index, firstDash) : 0u;
            any |= next[index];
        }
        if (index == freeWords) {
            return any != 0u;
        }
    }
}

// Counts the words that a pass over the bitmap of set reads.
void tickDashSet(DenseWalk& walk, const DashSet& set)
{
    const std::int32_t highDashes = bitCount(set.dashes >> WORD_SHIFT);
    tickMeter(*walk.meter, static_cast<std::int64_t>(walk.wordCount >> highDashes));
}

void visitDashSet(DenseWalk& walk, const DashSet& set)
{
    tickDashSet(walk, set);
    const std::int32_t firstDash = firstExtension(walk, set);
    bool nonEmpty = scanDashSet(walk, set, firstDash);
    for (std::int32_t dash = firstDash; dash < walk.width; ++dash) {
        if (set.depth == 0) {
            // The dash sets that start with a dash below this one are done:
            // all but 2^-dash of them.
            setPhaseDone(*walk.meter,
                         1.0 - 1.0 / static_cast<double>(std::uint64_t{1}
                                                         << static_cast<std::uint32_t>(dash)));
        }
        if (dash != firstDash) {
            nonEmpty = extendBitmap(walk, set, dash);
        }
        if (nonEmpty) {
            visitDashSet(walk, DashSet{set.dashes | bitOf(dash), set.depth + 1, dash});
        }
    }
}

// The largest d with 2^d <= count, count > 0.
std::int32_t floorLog2(std::size_t count)
{
    std::int32_t log = 0;
    for (; count > 1u; count >>= 1u) {
        ++log;
    }
    return log;
}

} // namespace

std::vector<MaskCube> densePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                  WorkMeter& meter)
{
    if (points.empty()) {
        return {};
    }
    DenseWalk walk{};
    walk.width = width;
    walk.meter = &meter;
    walk.wordCount = width > WORD_SHIFT ? bitOf(width - WORD_SHIFT) : 1u;
    walk.inWordDashes = bitOf(width < WORD_SHIFT ? width : WORD_SHIFT) - 1u;
    walk.deepest = floorLog2(points.size());
    // One bitmap for each depth from 0 to deepest.
    walk.bitmaps.assign(static_cast<std::uint32_t>(walk.deepest + 1) * walk.wordCount, 0u);
    for (const std::uint32_t point : points) {
        walk.bitmaps[point >> WORD_SHIFT] |= Word{1} << (point & WORD_BIT_MASK);
    }
    visitDashSet(walk, DashSet{0u, 0, -1});
    return std::move(walk.primes);
}
