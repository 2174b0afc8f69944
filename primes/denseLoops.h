// Internal to denseEngine.cpp: the dense engine's hot loops, on groups of
// GROUP_WORDS neighbouring words of a bitmap. The file is included once for
// each build of the loops, inside a namespace that first defines Group (four
// words) and its operations: & | ~ and shifts on every word, and
//
//   Group loadGroup(const Word* words);         words[0..3]
//   void storeGroup(Word* words, Group group);
//   bool anySet(Group group);                   some word is not zero
//   Word wordOf(Group group, std::uint32_t k);  word k
//   Group adjacentSwapped(Group group);         words 1, 0, 3, 2: index bit 6
//   Group pairsSwapped(Group group);            words 2, 3, 0, 1: index bit 7
//   Group evenWords(Group low, Group high);     low 0, low 2, high 0, high 2
//   Group lowHalves(Group low, Group high);     low 0, low 1, high 0, high 1
//
// Hence no #pragma once. It ends with the struct Loops that visitDashSet
// calls.

// The bits of each word of x that have a partner in that word across an
// in-word index bit.
inline Group inWordCovered(Group x)
{
    Group covered{};
    for (std::int32_t bit = 0; bit < WORD_SHIFT; ++bit) {
        const std::uint32_t shift = bitOf(bit);
        covered = covered | ((x >> shift) & LOWER_HALF[bit]) | ((x & LOWER_HALF[bit]) << shift);
    }
    return covered;
}

// The pairs of each word across the in-word index bit packed into its low
// half, as withoutInWordBit(inWordPairs(x, bit), bit) does for one word.
inline Group packedPairs(Group x, std::int32_t bit)
{
    Group packed = x & (x >> bitOf(bit)) & LOWER_HALF[bit];
    for (std::int32_t level = bit + 1; level < WORD_SHIFT; ++level) {
        packed = (packed | (packed >> bitOf(level - 1))) & LOWER_HALF[level];
    }
    return packed;
}

// The words of the bitmap without index bit pairBit < GROUP_SHIFT made from
// the one group x: in words 0 and 2 of the result, or 0 and 1 for bit 7.
inline Group pairsOfGroup(Group x, std::int32_t pairBit)
{
    if (pairBit == WORD_SHIFT) {
        return x & adjacentSwapped(x);
    }
    if (pairBit == WORD_SHIFT + 1) {
        return x & pairsSwapped(x);
    }
    // Each word's pairs fill its low half; words 0 and 1 side by side (0
    // low, 1 high) make word 0 of the result, words 2 and 3 its word 2.
    const Group packed = packedPairs(x, pairBit);
    return packed | (adjacentSwapped(packed) << 32u);
}

// Writes the bitmap without index bit pairBit < GROUP_SHIFT into next, from
// a bitmap of one group: two words. Returns whether they hold any bit.
inline bool pairWithinGroup(const Word* words, Word* next, std::int32_t pairBit)
{
    const Group pairs = pairsOfGroup(loadGroup(words), pairBit);
    next[0] = wordOf(pairs, 0u);
    next[1] = wordOf(pairs, pairBit == WORD_SHIFT + 1 ? 1u : 2u);
    return (next[0] | next[1]) != 0u;
}

// The group of the bitmap without index bit pairBit < GROUP_SHIFT made from
// the two groups low and high that follow each other in the bitmap.
inline Group pairsOfGroups(Group low, Group high, std::int32_t pairBit)
{
    if (pairBit == WORD_SHIFT + 1) {
        return lowHalves(pairsOfGroup(low, pairBit), pairsOfGroup(high, pairBit));
    }
    return evenWords(pairsOfGroup(low, pairBit), pairsOfGroup(high, pairBit));
}

// Writes the bitmap without index bit pairBit < GROUP_SHIFT into next, from
// wordCount >= 2 * GROUP_WORDS words: each two groups give one. Returns
// whether it holds any bit.
inline bool pairWithinGroups(const Word* words, Word* next, std::uint32_t wordCount,
                             std::int32_t pairBit)
{
    Group any{};
    for (std::uint32_t first = 0; first < wordCount; first += 2u * GROUP_WORDS) {
        const Group pairs = pairsOfGroups(loadGroup(words + first),
                                          loadGroup(words + first + GROUP_WORDS), pairBit);
        storeGroup(next + first / 2u, pairs);
        any = any | pairs;
    }
    return anySet(any);
}

// Writes the bitmap without index bit pairBit >= GROUP_SHIFT into next: each
// two neighbouring blocks of 2^(pairBit - 6) words ANDed into one, a group at
// a time. Returns whether it holds any bit.
inline bool andBlockPairs(const Word* words, Word* next, std::uint32_t wordCount,
                          std::int32_t pairBit)
{
    const std::uint32_t block = bitOf(pairBit - WORD_SHIFT);
    Group any{};
    Word* out = next;
    for (std::uint32_t from = 0; from < wordCount; from += 2u * block) {
        for (std::uint32_t first = from; first < from + block; first += GROUP_WORDS) {
            const Group pairs = loadGroup(words + first) & loadGroup(words + first + block);
            storeGroup(out, pairs);
            any = any | pairs;
            out += GROUP_WORDS;
        }
    }
    return anySet(any);
}

// The bits of the group of words at first (of a bitmap of wordCount >=
// GROUP_WORDS words) that have no neighbour in the bitmap. (Stopping once
// every bit has one would pay only on the few densest bitmaps, and the look
// costs more than a step.)
inline Group primeBitsOfGroup(const Word* words, std::uint32_t first, std::uint32_t wordCount)
{
    const Group x = loadGroup(words + first);
    Group open = x & ~(inWordCovered(x) | adjacentSwapped(x) | pairsSwapped(x));
    for (std::uint32_t offset = GROUP_WORDS; offset < wordCount; offset <<= 1u) {
        open = open & ~loadGroup(words + (first ^ offset));
    }
    return open;
}

// Records the primes among the words of the group at first.
inline void addPrimesOfGroup(DenseWalk& walk, const DashSet& set, std::uint32_t first, Group open)
{
    if (!anySet(open)) {
        return;
    }
    Word primeBits[GROUP_WORDS];
    for (std::uint32_t k = 0; k < GROUP_WORDS; ++k) {
        primeBits[k] = wordOf(open, k);
    }
    addPrimes(walk, set, first, primeBits, GROUP_WORDS);
}

struct Loops {
    // Writes the bitmap of a dash set plus the dash at index bit pairBit,
    // from words of 2^indexBits bits, into next; returns whether it holds any
    // implicant.
    static bool extend(const Word* words, Word* next, std::int32_t indexBits, std::int32_t pairBit)
    {
        const std::uint32_t wordCount = wordCountOf(indexBits);
        if (pairBit >= GROUP_SHIFT) {
            return andBlockPairs(words, next, wordCount, pairBit);
        }
        if (wordCount >= 2u * GROUP_WORDS) {
            return pairWithinGroups(words, next, wordCount, pairBit);
        }
        if (wordCount == GROUP_WORDS) {
            return pairWithinGroup(words, next, pairBit);
        }
        return extendSmallBitmap(words, next, indexBits, pairBit);
    }

    // Records the primes of set from its bitmap words.
    static void scan(DenseWalk& walk, const DashSet& set, const Word* words)
    {
        const std::int32_t indexBits = walk.width - set.depth;
        if (indexBits < GROUP_SHIFT) {
            scanWords(walk, set, words, indexBits);
            return;
        }
        const std::uint32_t wordCount = wordCountOf(indexBits);
        for (std::uint32_t first = 0; first < wordCount; first += GROUP_WORDS) {
            if (anySet(loadGroup(words + first))) {
                addPrimesOfGroup(walk, set, first, primeBitsOfGroup(words, first, wordCount));
            }
        }
    }
};
