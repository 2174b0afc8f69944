// The dense engine: a depth-first walk over dash sets D on bitmaps of the
// implicants.
//
// The bitmap of D has one bit for each way to fill the width - |D| positions
// outside D: bit i stands for the cube with dashes D whose other bits, taken
// from the lowest up, are the bits of i, and it is set when that cube is an
// implicant. The bitmap of {} is the point set itself. D grows only by a dash
// j above its highest dash, so every dash set is met once; the d dashes of D
// all lie below j, so j is bit c = j - d of the index, and the bitmap of
// D + j is I_D[i] & I_D[i | 2^c] over the i with bit c clear, bit c then
// taken out of the index. An implicant is prime when no neighbour across an
// index bit is an implicant. A dash set whose bitmap is empty has no
// implicant below it, so its subtree ends there; so does one of d dashes when
// 2^(d + 1) is more than the number of points.
//
// Example, width 3, D = {1}: the index bits are the values of positions 0
// and 2, so bit 2 = 0b10 of the bitmap is the cube with ones 0b100 and
// dashes 0b010.
//
// Layout: index i is bit i % 64 of word i / 64; a bitmap of fewer than 64
// bits fills the low bits of one word. An index bit c < 6 pairs bits inside a
// word; c >= 6 pairs word k with word k ^ 2^(c - 6), so that taking it out
// ANDs each two neighbouring blocks of 2^(c - 6) words into one: flat runs of
// words. The bitmap of d dashes has 2^(width - d) bits, and the walk keeps
// one per depth, less than two bitmaps of the points in all.
//
// The hot loops (denseLoops.h) work on groups of four words. They are
// compiled once with a group of four plain words, and on x86-64 under GCC and
// Clang once more for AVX2 with a group that is one 256-bit vector of the
// compilers' vector extension; densePrimes picks the copy the CPU runs. (GCC
// does not reliably turn the four plain words into one vector by itself.)

#include "densePaths.h"
#include "engines.h"
#include "primeRank.h"
#include "wordBits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// DENSE_AVX2 is set where the AVX2 copy of the loops exists: x86-64 under
// GCC or Clang, whose target pragmas, vector extension and CPU test it needs
// (not MSVC, not 32-bit).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define DENSE_AVX2 1
#endif

namespace
{

using Word = std::uint64_t;

// Index i sits in word i >> WORD_SHIFT, at bit i & WORD_BIT_MASK.
constexpr std::int32_t WORD_SHIFT = 6;
constexpr std::uint32_t WORD_BIT_MASK = 63u;
// Words of one step of the hot loops: 256 bits, one AVX2 register.
constexpr std::uint32_t GROUP_WORDS = 4u;
// The lowest index bit that pairs whole groups: bits 6 and 7 pair the words
// within a group.
constexpr std::int32_t GROUP_SHIFT = WORD_SHIFT + 2;
constexpr std::uint32_t GROUP_BITS = std::uint32_t{1} << GROUP_SHIFT;
// Ones held by the chunks of the walk's primes: the first two groups' worth
// (a small function has few primes), each next one twice as many, up to
// 256 KiB.
constexpr std::uint32_t FIRST_PRIME_CHUNK = 2u * GROUP_BITS;
constexpr std::uint32_t PRIME_CHUNK = std::uint32_t{1} << 16;

// The single-bit mask of a bit position (0 to 31).
inline std::uint32_t bitOf(std::int32_t position)
{
    return std::uint32_t{1} << static_cast<std::uint32_t>(position);
}

// Words of a bitmap of 2^indexBits bits: at least one.
inline std::uint32_t wordCountOf(std::int32_t indexBits)
{
    return indexBits > WORD_SHIFT ? bitOf(indexBits - WORD_SHIFT) : 1u;
}

// The primes of one dash set, in the order they were found; their ones are
// the next count entries of the walk's chunks.
struct PrimeRun {
    std::uint32_t dashes;
    std::uint32_t count;
};

struct DenseWalk {
    std::int32_t width;
    std::int32_t deepest;      // most dashes an implicant can have (2^d points)
    std::vector<Word> bitmaps; // the bitmap of depth d starts at bitmapStart[d]
    std::uint32_t bitmapStart[DENSE_MAX_WIDTH + 2]; // up to deepest + 1, the end
    std::uint32_t groupOnesDashes;                  // the dashes groupOnes is for
    std::uint32_t groupOnes[GROUP_BITS];            // per index within a group: its ones
    // The primes found so far, distinct: their ones in chunks, and their
    // dashes as runs. Only at the end does the list of cubes get made, at its
    // exact size: growing it as the primes come would copy it time and again
    // and touch twice its memory.
    std::vector<std::vector<std::uint32_t>> onesChunks; // the last one at its full size
    std::uint32_t onesUsed;                             // entries of the last chunk in use
    std::vector<PrimeRun> runs;
    WorkMeter* meter; // not owned
};

struct DashSet {
    std::uint32_t dashes;
    std::int32_t depth;   // number of dashes; picks the bitmap
    std::int32_t highest; // highest dash, -1 for none
};

// The bits of x moved to their partners across the in-word index bit.
inline Word inWordPartners(Word x, std::int32_t bit)
{
    const std::uint32_t shift = bitOf(bit);
    return ((x >> shift) & LOWER_HALF[bit]) | ((x & LOWER_HALF[bit]) << shift);
}

// The pairs of x across the in-word index bit that are both set, kept at the
// position with that bit clear.
inline Word inWordPairs(Word x, std::int32_t bit)
{
    return x & (x >> bitOf(bit)) & LOWER_HALF[bit];
}

// x, whose bits with the in-word index bit set are zero, with that bit taken
// out of the positions: the 32 others packed into the low half in order.
inline Word withoutInWordBit(Word x, std::int32_t bit)
{
    for (std::int32_t level = bit + 1; level < WORD_SHIFT; ++level) {
        x = (x | (x >> bitOf(level - 1))) & LOWER_HALF[level];
    }
    return x;
}

// Writes the bitmap without index bit pairBit < GROUP_SHIFT into next, from
// a bitmap of at most GROUP_WORDS words: a word at a time. Returns whether it
// holds any bit. An in-word bit packs each two words of pairs into one; bit
// 6 or 7 pairs word 2t - t % block with the word a block of 1 or 2 words
// above it.
bool extendSmallBitmap(const Word* words, Word* next, std::int32_t indexBits, std::int32_t pairBit)
{
    const std::uint32_t wordCount = wordCountOf(indexBits);
    if (indexBits <= WORD_SHIFT) {
        next[0] = withoutInWordBit(inWordPairs(words[0], pairBit), pairBit);
        return next[0] != 0u;
    }
    Word any = 0;
    for (std::uint32_t to = 0; to < wordCount / 2u; ++to) {
        if (pairBit < WORD_SHIFT) {
            const Word low = withoutInWordBit(inWordPairs(words[2u * to], pairBit), pairBit);
            const Word high = withoutInWordBit(inWordPairs(words[2u * to + 1u], pairBit), pairBit);
            next[to] = low | (high << 32u);
        } else {
            const std::uint32_t block = bitOf(pairBit - WORD_SHIFT);
            const std::uint32_t from = 2u * to - (to & (block - 1u));
            next[to] = words[from] & words[from + block];
        }
        any |= next[to];
    }
    return any != 0u;
}

// The ones of the cube at index of the bitmap of dashes: the index bits
// spread over the positions outside dashes.
std::uint32_t onesAt(std::uint32_t index, std::uint32_t dashes)
{
    std::uint32_t ones = index;
    for (std::uint32_t rest = dashes; rest != 0u; rest &= rest - 1u) {
        const std::uint32_t below = (rest & (~rest + 1u)) - 1u;
        ones = (ones & below) | ((ones & ~below) << 1u);
    }
    return ones;
}

// Makes walk.groupOnes hold the spread index bits of set's group positions
// (those that its bitmap has). The spreading is linear: the positions from
// 2^b up are those below 2^b with the spread bit b added.
void spreadGroupPositions(DenseWalk& walk, const DashSet& set)
{
    const std::int32_t indexBits = walk.width - set.depth;
    const std::int32_t bits = indexBits < GROUP_SHIFT ? indexBits : GROUP_SHIFT;
    walk.groupOnesDashes = set.dashes;
    walk.groupOnes[0] = 0u;
    for (std::int32_t bit = 0; bit < bits; ++bit) {
        const std::uint32_t start = bitOf(bit);
        const std::uint32_t ones = onesAt(start, set.dashes);
        for (std::uint32_t position = 0; position < start; ++position) {
            walk.groupOnes[start + position] = walk.groupOnes[position] | ones;
        }
    }
}

// Makes room for a group's primes in the last chunk of ones, starting a new
// chunk when it has less; the one left keeps the entries in use.
void makeRoomForGroup(DenseWalk& walk)
{
    if (walk.onesChunks.empty()) {
        walk.onesChunks.emplace_back(FIRST_PRIME_CHUNK);
        return;
    }
    std::vector<std::uint32_t>& last = walk.onesChunks.back();
    if (last.size() - walk.onesUsed >= GROUP_BITS) {
        return;
    }
    const std::size_t size = std::min<std::size_t>(2u * last.size(), PRIME_CHUNK);
    last.resize(walk.onesUsed);
    walk.onesChunks.emplace_back(size);
    walk.onesUsed = 0;
}

// Records a prime for every bit of the count words of primeBits, bit b of
// word k standing for index (first + k) * 64 + b of the bitmap of set; first
// is a multiple of GROUP_WORDS and count at most GROUP_WORDS.
void addPrimes(DenseWalk& walk, const DashSet& set, std::uint32_t first, const Word* primeBits,
               std::uint32_t count)
{
    // A dash set's scan runs from start to end before the next one's.
    if (walk.groupOnesDashes != set.dashes) {
        spreadGroupPositions(walk, set);
        walk.runs.push_back(PrimeRun{set.dashes, 0u});
    }
    makeRoomForGroup(walk);
    std::uint32_t* const start = walk.onesChunks.back().data() + walk.onesUsed;
    std::uint32_t* out = start;
    const std::uint32_t groupOnes = onesAt(first << WORD_SHIFT, set.dashes);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t* const wordOnes = walk.groupOnes + (k << WORD_SHIFT);
        // The first two primes of the word are written whether or not they
        // exist (a word of primes seldom has more), and out moves by as many
        // as there are: no branch to guess. Any extra entry lies within the
        // room for the group and is overwritten or never read.
        Word rest = primeBits[k];
        out[0] = groupOnes | wordOnes[lowestBitPosition(rest)];
        out += rest != 0u ? 1 : 0;
        rest &= rest - 1u;
        out[0] = groupOnes | wordOnes[lowestBitPosition(rest)];
        out += rest != 0u ? 1 : 0;
        rest &= rest - 1u;
        for (; rest != 0u; rest &= rest - 1u) {
            *out = groupOnes | wordOnes[lowestBitPosition(rest)];
            ++out;
        }
    }
    const std::uint32_t added = static_cast<std::uint32_t>(out - start);
    walk.onesUsed += added;
    walk.runs.back().count += added;
}

// Where collectPrimes reads the walk's chunks of ones.
struct ChunkCursor {
    std::size_t chunk;
    std::size_t entry;
};

// Calls visit(ones, run) for the primes of run, their ones read at cursor;
// with freeing, frees each chunk once it is read.
template <typename Visit>
void visitRun(DenseWalk& walk, const PrimeRun& run, ChunkCursor& cursor, bool freeing, Visit visit)
{
    for (std::uint32_t left = run.count; left > 0u;) {
        std::vector<std::uint32_t>& ones = walk.onesChunks[cursor.chunk];
        const std::size_t end = std::min(ones.size(), cursor.entry + left);
        for (std::size_t entry = cursor.entry; entry < end; ++entry) {
            visit(ones[entry]);
        }
        tickMeter(*walk.meter, static_cast<std::int64_t>(end - cursor.entry));
        left -= static_cast<std::uint32_t>(end - cursor.entry);
        cursor.entry = end;
        if (end == ones.size()) {
            if (freeing) {
                std::vector<std::uint32_t>().swap(ones);
            }
            cursor = ChunkCursor{cursor.chunk + 1u, 0u};
        }
    }
}

// The walk's primes as cubes, in a list of their exact number, grouped by
// their rank in the report (primeRank.h), so that the order finds them in
// place: a pass that counts the primes of each rank, then one that puts
// each where its rank's primes go. The list's pages are touched a slice at
// a time before the scattered writes, between looks at the flag.
std::vector<MaskCube> collectPrimes(DenseWalk& walk)
{
    if (walk.onesChunks.empty()) {
        return {};
    }
    walk.onesChunks.back().resize(walk.onesUsed);
    const std::uint32_t lowest = lowestRank(walk.width);
    std::vector<std::size_t> next(RANK_COUNT - lowest, 0u);
    ChunkCursor cursor{0u, 0u};
    for (const PrimeRun& run : walk.runs) {
        visitRun(walk, run, cursor, false, [&](std::uint32_t ones) {
            ++next[rankOf(MaskCube{ones, run.dashes}) - lowest];
        });
    }
    std::size_t total = 0;
    for (std::size_t& start : next) {
        const std::size_t count = start;
        start = total;
        total += count;
    }
    std::vector<MaskCube> primes;
    primes.reserve(total);
    forEachSlice(*walk.meter, total, [&](std::size_t from, std::size_t to) {
        primes.insert(primes.end(), to - from, MaskCube{0u, 0u});
    });
    cursor = ChunkCursor{0u, 0u};
    for (const PrimeRun& run : walk.runs) {
        visitRun(walk, run, cursor, true, [&](std::uint32_t ones) {
            const MaskCube prime{ones, run.dashes};
            primes[next[rankOf(prime) - lowest]++] = prime;
        });
    }
    return primes;
}

// The bits of word index of a bitmap of 2^indexBits bits that have no
// neighbour in the bitmap.
Word primeBitsOfWord(const Word* words, std::uint32_t index, std::int32_t indexBits)
{
    const Word x = words[index];
    Word open = x;
    const std::int32_t inWordBits = indexBits < WORD_SHIFT ? indexBits : WORD_SHIFT;
    for (std::int32_t bit = 0; bit < inWordBits && open != 0u; ++bit) {
        open &= ~inWordPartners(x, bit);
    }
    for (std::int32_t bit = WORD_SHIFT; bit < indexBits && open != 0u; ++bit) {
        open &= ~words[index ^ bitOf(bit - WORD_SHIFT)];
    }
    return open;
}

// Records the primes of set from its bitmap words, of 2^indexBits bits with
// indexBits < GROUP_SHIFT: a word at a time.
void scanWords(DenseWalk& walk, const DashSet& set, const Word* words, std::int32_t indexBits)
{
    Word primeBits[GROUP_WORDS];
    Word any = 0;
    const std::uint32_t wordCount = wordCountOf(indexBits);
    for (std::uint32_t index = 0; index < wordCount; ++index) {
        primeBits[index] = primeBitsOfWord(words, index, indexBits);
        any |= primeBits[index];
    }
    if (any != 0u) {
        addPrimes(walk, set, 0u, primeBits, wordCount);
    }
}

namespace portable
{

// Four plain words. (Named, not an array: GCC then keeps them in registers.)
struct Group {
    Word w0;
    Word w1;
    Word w2;
    Word w3;
};

Group operator&(const Group& a, const Group& b)
{
    return Group{a.w0 & b.w0, a.w1 & b.w1, a.w2 & b.w2, a.w3 & b.w3};
}

Group operator&(const Group& a, Word mask)
{
    return Group{a.w0 & mask, a.w1 & mask, a.w2 & mask, a.w3 & mask};
}

Group operator|(const Group& a, const Group& b)
{
    return Group{a.w0 | b.w0, a.w1 | b.w1, a.w2 | b.w2, a.w3 | b.w3};
}

Group operator~(const Group& a)
{
    return Group{~a.w0, ~a.w1, ~a.w2, ~a.w3};
}

Group operator>>(const Group& a, std::uint32_t shift)
{
    return Group{a.w0 >> shift, a.w1 >> shift, a.w2 >> shift, a.w3 >> shift};
}

Group operator<<(const Group& a, std::uint32_t shift)
{
    return Group{a.w0 << shift, a.w1 << shift, a.w2 << shift, a.w3 << shift};
}

Group loadGroup(const Word* words)
{
    return Group{words[0], words[1], words[2], words[3]};
}

void storeGroup(Word* words, const Group& group)
{
    words[0] = group.w0;
    words[1] = group.w1;
    words[2] = group.w2;
    words[3] = group.w3;
}

bool anySet(const Group& group)
{
    return (group.w0 | group.w1 | group.w2 | group.w3) != 0u;
}

Word wordOf(const Group& group, std::uint32_t k)
{
    return k == 0u ? group.w0 : k == 1u ? group.w1 : k == 2u ? group.w2 : group.w3;
}

Group adjacentSwapped(const Group& group)
{
    return Group{group.w1, group.w0, group.w3, group.w2};
}

Group pairsSwapped(const Group& group)
{
    return Group{group.w2, group.w3, group.w0, group.w1};
}

Group evenWords(const Group& low, const Group& high)
{
    return Group{low.w0, low.w2, high.w0, high.w2};
}

Group lowHalves(const Group& low, const Group& high)
{
    return Group{low.w0, low.w1, high.w0, high.w1};
}

#include "denseLoops.h"

} // namespace portable

#ifdef DENSE_AVX2
// Everything up to the matching pop is compiled for AVX2 and runs only on a
// CPU that has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace avx2
{

// One 256-bit vector of four words; & | ~ and shifts act on each word.
typedef Word Group __attribute__((vector_size(32)));

Group loadGroup(const Word* words)
{
    Group group;
    std::memcpy(&group, words, sizeof group);
    return group;
}

void storeGroup(Word* words, Group group)
{
    std::memcpy(words, &group, sizeof group);
}

bool anySet(Group group)
{
    return (group[0] | group[1] | group[2] | group[3]) != 0u;
}

Word wordOf(Group group, std::uint32_t k)
{
    return group[k];
}

Group adjacentSwapped(Group group)
{
    return Group{group[1], group[0], group[3], group[2]};
}

Group pairsSwapped(Group group)
{
    return Group{group[2], group[3], group[0], group[1]};
}

Group evenWords(Group low, Group high)
{
    return Group{low[0], low[2], high[0], high[2]};
}

Group lowHalves(Group low, Group high)
{
    return Group{low[0], low[1], high[0], high[1]};
}

#include "denseLoops.h"

} // namespace avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

Word* bitmapAt(DenseWalk& walk, std::int32_t depth)
{
    return walk.bitmaps.data() + walk.bitmapStart[depth];
}

// The first dash that extends set, or width when set has no extension: its
// dashes run up to the top, or no cube with more dashes fits in the points.
std::int32_t firstExtension(const DenseWalk& walk, const DashSet& set)
{
    return set.depth < walk.deepest ? set.highest + 1 : walk.width;
}

template <typename Loops> void visitDashSet(DenseWalk& walk, const DashSet& set)
{
    const Word* words = bitmapAt(walk, set.depth);
    const std::int32_t indexBits = walk.width - set.depth;
    tickMeter(*walk.meter, static_cast<std::int64_t>(wordCountOf(indexBits)));
    Loops::scan(walk, set, words);
    for (std::int32_t dash = firstExtension(walk, set); dash < walk.width; ++dash) {
        if (set.depth == 0) {
            // The dash sets that start with a dash below this one are done:
            // all but 2^-dash of them.
            setPhaseDone(*walk.meter,
                         1.0 - 1.0 / static_cast<double>(std::uint64_t{1}
                                                         << static_cast<std::uint32_t>(dash)));
        }
        if (Loops::extend(words, bitmapAt(walk, set.depth + 1), indexBits, dash - set.depth)) {
            visitDashSet<Loops>(walk, DashSet{set.dashes | bitOf(dash), set.depth + 1, dash});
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

// Sizes the walk's bitmaps for the points and fills the one of depth 0.
void startWalk(DenseWalk& walk, const std::vector<std::uint32_t>& points, std::int32_t width)
{
    walk.width = width;
    walk.deepest = floorLog2(points.size());
    std::uint32_t total = 0;
    for (std::int32_t depth = 0; depth <= walk.deepest; ++depth) {
        walk.bitmapStart[depth] = total;
        total += wordCountOf(width - depth);
    }
    walk.bitmapStart[walk.deepest + 1] = total;
    walk.bitmaps.assign(total, 0u);
    for (const std::uint32_t point : points) {
        walk.bitmaps[point >> WORD_SHIFT] |= Word{1} << (point & WORD_BIT_MASK);
    }
    walk.groupOnesDashes = ~std::uint32_t{0}; // no dash set has every bit
}

// Whether the CPU runs AVX2 code (false where the build has no AVX2 copy).
bool cpuHasAvx2()
{
#ifdef DENSE_AVX2
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

} // namespace

bool densePathRuns(DensePath path)
{
    return path == DensePath::portable || cpuHasAvx2();
}

std::vector<MaskCube> densePrimesOn(DensePath path, const std::vector<std::uint32_t>& points,
                                    std::int32_t width, WorkMeter& meter)
{
    if (points.empty()) {
        return {};
    }
    DenseWalk walk{};
    walk.meter = &meter;
    startWalk(walk, points, width);
    const DashSet everyPoint{0u, 0, -1};
    if (path == DensePath::avx2 && cpuHasAvx2()) {
#ifdef DENSE_AVX2
        visitDashSet<avx2::Loops>(walk, everyPoint);
        return collectPrimes(walk);
#endif
    }
    visitDashSet<portable::Loops>(walk, everyPoint);
    return collectPrimes(walk);
}

std::vector<MaskCube> densePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                  WorkMeter& meter)
{
    return densePrimesOn(cpuHasAvx2() ? DensePath::avx2 : DensePath::portable, points, width,
                         meter);
}
