// The recursive engine: Shannon expansion on the highest variable x of a
// sub-function f over v variables, with halves f0 (x = 0) and f1 (x = 1):
//
//   P(f) = x-dashed P(f0 & f1)  u  x'(P(f0) \ P(f0 & f1))  u  x(P(f1) \ P(f0 & f1))
//
// A sub-function is a run of sorted points whose bits above v are all equal,
// read through the mask of the low v bits, so halves are sub-runs and only
// the intersections are copied. Prime lists are kept sorted by the key
// dashes << 32 | ones; putting x into the ones or the dashes of a whole list
// keeps its order, so differences and unions are linear merges.

#include "engines.h"
#include "wordBits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <unordered_map>

namespace
{

using Key = std::uint64_t; // dashes << 32 | ones
using KeyList = std::vector<Key>;

// Sub-functions of this many variables or fewer are solved in one 64-bit word.
constexpr std::int32_t WORD_WIDTH = 6;

// Sub-functions of fewer variables or points are not remembered: solving
// them again costs little more than hashing and storing them, and on sparse
// functions, where nothing recurs, storing them would be most of the work.
constexpr std::int32_t MEMO_MIN_WIDTH = 8;
constexpr std::size_t MEMO_MIN_POINTS = 64;

// The memo stops taking entries when it holds this many points and primes
// (about 64 MB), so memory stays bounded on functions whose sub-functions
// never recur.
constexpr std::size_t MEMO_BUDGET = std::size_t{1} << 23;

struct PointSpan {
    const std::uint32_t* data; // sorted; bits at and above v equal over the run
    std::size_t size;
};

struct MemoEntry {
    std::int32_t width;
    std::vector<std::uint32_t> points; // masked to the low width bits
    KeyList primes;
};

struct Recursion {
    bool denseLeaves;
    std::unordered_multimap<std::uint64_t, MemoEntry> memo;
    std::size_t memoSize; // points and primes held by memo
};

std::uint32_t lowMask(std::int32_t v)
{
    return v >= 32 ? ~std::uint32_t{0}
                   : (std::uint32_t{1} << static_cast<std::uint32_t>(v)) - std::uint32_t{1};
}

// Number of bits up to the highest set one: 0 for 0, 32 for bit 31.
std::int32_t bitLength(std::uint32_t word)
{
    std::int32_t length = 0;
    for (std::int32_t step = 16; step > 0; step /= 2) {
        const std::uint32_t high = word >> static_cast<std::uint32_t>(step);
        length += high != 0u ? step : 0;
        word = high != 0u ? high : word;
    }
    return length + static_cast<std::int32_t>(word);
}

Key dashKey(std::uint32_t bit)
{
    return Key{bit} << 32u;
}

MaskCube cubeOfKey(Key key)
{
    return MaskCube{static_cast<std::uint32_t>(key & 0xFFFFFFFFu),
                    static_cast<std::uint32_t>(key >> 32u)};
}

// ---- one word: up to 6 variables -------------------------------------------

// Appends the primes with dash set dashes, in ascending order of ones.
// implicants[d] has bit m set when the cube (m, d) is an implicant.
void appendWordPrimes(const std::uint64_t* implicants, std::uint32_t dashes, std::int32_t v,
                      KeyList& keys)
{
    std::uint64_t prime = implicants[dashes];
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(v); ++j) {
        const std::uint32_t bit = std::uint32_t{1} << j;
        if ((dashes & bit) == 0u) {
            const std::uint64_t larger = implicants[dashes | bit];
            prime &= ~(larger | (larger << bit));
        }
    }
    for (; prime != 0u; prime &= prime - 1u) {
        keys.push_back(dashKey(dashes) | lowestBitPosition(prime));
    }
}

KeyList wordPrimes(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::uint64_t implicants[std::uint32_t{1} << WORD_WIDTH];
    implicants[0] = 0u;
    for (std::size_t i = 0; i < f.size; ++i) {
        implicants[0] |= std::uint64_t{1} << (f.data[i] & mask);
    }
    const std::uint32_t sets = std::uint32_t{1} << static_cast<std::uint32_t>(v);
    std::uint32_t top = 0; // highest dash of the set being built
    for (std::uint32_t dashes = 1; dashes < sets; ++dashes) {
        top += (dashes >> (top + 1u)) & 1u;
        const std::uint64_t rest = implicants[dashes ^ (std::uint32_t{1} << top)];
        implicants[dashes] = rest & (rest >> (std::uint32_t{1} << top)) & LOWER_HALF[top];
    }
    KeyList keys;
    for (std::uint32_t dashes = 0; dashes < sets; ++dashes) {
        appendWordPrimes(implicants, dashes, v, keys);
    }
    return keys;
}

// ---- point runs --------------------------------------------------------------

bool sameValues(PointSpan a, PointSpan b, std::uint32_t mask)
{
    if (a.size != b.size) {
        return false;
    }
    for (std::size_t i = 0; i < a.size; ++i) {
        if ((a.data[i] & mask) != (b.data[i] & mask)) {
            return false;
        }
    }
    return true;
}

bool containsValue(PointSpan run, std::uint32_t value, std::uint32_t mask)
{
    const std::uint32_t* const end = run.data + run.size;
    const std::uint32_t* const at = std::lower_bound(
        run.data, end, value, [mask](std::uint32_t p, std::uint32_t x) { return (p & mask) < x; });
    return at != end && (*at & mask) == value;
}

// The values of small found in large by binary search: for runs of very
// different sizes.
std::vector<std::uint32_t> searchCommon(PointSpan small, PointSpan large, std::uint32_t mask)
{
    std::vector<std::uint32_t> common;
    for (std::size_t i = 0; i < small.size; ++i) {
        const std::uint32_t value = small.data[i] & mask;
        if (containsValue(large, value, mask)) {
            common.push_back(value);
        }
    }
    return common;
}

std::vector<std::uint32_t> commonValues(PointSpan a, PointSpan b, std::uint32_t mask)
{
    if (a.size > 16u * b.size) {
        return searchCommon(b, a, mask);
    }
    if (b.size > 16u * a.size) {
        return searchCommon(a, b, mask);
    }
    std::vector<std::uint32_t> common;
    common.reserve(std::min(a.size, b.size));
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size && j < b.size) {
        const std::uint32_t x = a.data[i] & mask;
        const std::uint32_t y = b.data[j] & mask;
        i += x <= y ? 1u : 0u;
        j += y <= x ? 1u : 0u;
        if (x == y) {
            common.push_back(x);
        }
    }
    return common;
}

std::uint64_t mixValue(std::uint64_t hash, std::uint32_t value)
{
    hash = (hash ^ value) * 0xFF51AFD7ED558CCDu;
    return hash ^ (hash >> 32u);
}

// Four independent lanes, so that the multiplications overlap.
std::uint64_t hashValues(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15u ^ std::uint64_t{f.size}, 1u, 2u,
                              static_cast<std::uint64_t>(v)};
    std::size_t i = 0;
    for (; i + 4u <= f.size; i += 4u) {
        for (std::size_t lane = 0; lane < 4u; ++lane) {
            lanes[lane] = mixValue(lanes[lane], f.data[i + lane] & mask);
        }
    }
    for (; i < f.size; ++i) {
        lanes[0] = mixValue(lanes[0], f.data[i] & mask);
    }
    return mixValue(mixValue(mixValue(lanes[0], static_cast<std::uint32_t>(lanes[1])) ^ lanes[2],
                             static_cast<std::uint32_t>(lanes[3] ^ (lanes[1] >> 32u))),
                    static_cast<std::uint32_t>((lanes[2] >> 32u) ^ (lanes[3] >> 32u)));
}

// ---- the memo ----------------------------------------------------------------

const KeyList* findMemo(const Recursion& recursion, PointSpan f, std::int32_t v, std::uint64_t hash)
{
    const auto range = recursion.memo.equal_range(hash);
    for (auto entry = range.first; entry != range.second; ++entry) {
        const MemoEntry& known = entry->second;
        const PointSpan points{known.points.data(), known.points.size()};
        if (known.width == v && sameValues(points, f, lowMask(v))) {
            return &known.primes;
        }
    }
    return nullptr;
}

void storeMemo(Recursion& recursion, PointSpan f, std::int32_t v, std::uint64_t hash,
               const KeyList& primes)
{
    const std::size_t size = f.size + primes.size();
    if (recursion.memoSize + size > MEMO_BUDGET) {
        return;
    }
    recursion.memoSize += size;
    MemoEntry entry{v, std::vector<std::uint32_t>(f.data, f.data + f.size), primes};
    const std::uint32_t mask = lowMask(v);
    for (std::uint32_t& point : entry.points) {
        point &= mask;
    }
    recursion.memo.emplace(hash, std::move(entry));
}

// ---- prime lists ---------------------------------------------------------------

KeyList addToKeys(KeyList keys, Key add)
{
    for (Key& key : keys) {
        key |= add;
    }
    return keys;
}

// The keys of from that are not in taken, each with add put in.
KeyList keysWithout(const KeyList& from, const KeyList& taken, Key add)
{
    KeyList kept;
    kept.reserve(from.size());
    std::size_t t = 0;
    for (const Key key : from) {
        while (t < taken.size() && taken[t] < key) {
            ++t;
        }
        if (t == taken.size() || taken[t] != key) {
            kept.push_back(key | add);
        }
    }
    return kept;
}

KeyList unionOfParts(const KeyList& low, const KeyList& high, const KeyList& common,
                     std::uint32_t x)
{
    KeyList primes;
    primes.reserve(low.size() + high.size() + common.size());
    std::merge(low.begin(), low.end(), high.begin(), high.end(), std::back_inserter(primes));
    for (const Key key : common) {
        primes.push_back(key | dashKey(x));
    }
    return primes;
}

// ---- the recursion -------------------------------------------------------------

KeyList solve(Recursion& recursion, PointSpan f, std::int32_t v);

// The points of f with bit x clear, a run at its start.
PointSpan lowHalf(PointSpan f, std::uint32_t x)
{
    const std::uint32_t* const split = std::partition_point(
        f.data, f.data + f.size, [x](std::uint32_t point) { return (point & x) == 0u; });
    return PointSpan{f.data, static_cast<std::size_t>(split - f.data)};
}

// Points that lie in full aligned words of 64.
std::size_t pointsInFullWords(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::size_t full = 0;
    std::size_t i = 0;
    while (i + 63u < f.size) {
        const std::uint32_t value = f.data[i] & mask;
        const bool whole = (value & 63u) == 0u && (f.data[i + 63u] & mask) == value + 63u;
        full += whole ? 64u : 0u;
        i += whole ? 64u : 1u;
    }
    return full;
}

// The end of the run of points from start that share their bits from low up.
std::size_t blockEnd(PointSpan f, std::size_t start, std::uint32_t mask, std::uint32_t low)
{
    const std::uint32_t block = (f.data[start] & mask) >> low;
    std::size_t end = start + 1u;
    while (end < f.size && ((f.data[end] & mask) >> low) == block) {
        ++end;
    }
    return end;
}

// True when at most half of the blocks of the low v / 2 variables (one block
// per value of the variables above them) differ from each other.
bool blocksRecur(PointSpan f, std::int32_t v)
{
    const std::int32_t low = v / 2;
    const std::size_t blocks = std::size_t{1} << static_cast<std::uint32_t>(v - low);
    std::vector<std::uint64_t> hashes;
    for (std::size_t start = 0; start < f.size;) {
        const std::size_t end = blockEnd(f, start, lowMask(v), static_cast<std::uint32_t>(low));
        hashes.push_back(hashValues(PointSpan{f.data + start, end - start}, low));
        start = end;
    }
    const std::size_t empty = hashes.size() < blocks ? 1u : 0u;
    std::sort(hashes.begin(), hashes.end());
    const auto distinct = std::unique(hashes.begin(), hashes.end()) - hashes.begin();
    return 2u * (static_cast<std::size_t>(distinct) + empty) <= blocks;
}

// Engine choice for f (v variables; halves of lowSize and highSize points,
// commonSize in both). The walk costs a bitmap pass per dash set holding an
// implicant, the recursion a merge per distinct sub-function, so the walk takes
// f when it has a point per word of 64; its halves are not nested (monotone
// functions, which recur); under half its points lie in full words (big cubes
// fill dash sets); and its halves are disjoint or its low-half blocks differ.
bool preferDense(PointSpan f, std::size_t lowSize, std::size_t highSize, std::size_t commonSize,
                 std::int32_t v)
{
    if (v > DENSE_MAX_WIDTH || v <= WORD_WIDTH) {
        return false;
    }
    if (std::uint64_t{f.size} * 64u < (std::uint64_t{1} << static_cast<std::uint32_t>(v))) {
        return false;
    }
    if (commonSize >= std::min(lowSize, highSize) || 2u * pointsInFullWords(f, v) >= f.size) {
        return false;
    }
    return commonSize == 0u || !blocksRecur(f, v);
}

KeyList denseKeys(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::vector<std::uint32_t> points(f.data, f.data + f.size);
    for (std::uint32_t& point : points) {
        point &= mask;
    }
    const std::vector<MaskCube> cubes = densePrimes(points, v);
    KeyList keys;
    keys.reserve(cubes.size());
    for (const MaskCube& cube : cubes) {
        keys.push_back(dashKey(cube.dashes) | cube.ones);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Both halves non-empty and different: the three-part expansion. When one
// half lies inside the other, the common part is that half.
KeyList expandParts(Recursion& recursion, PointSpan f0, PointSpan f1,
                    const std::vector<std::uint32_t>& both, std::int32_t v)
{
    const std::uint32_t x = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    if (both.empty()) {
        return unionOfParts(solve(recursion, f0, v - 1), addToKeys(solve(recursion, f1, v - 1), x),
                            KeyList{}, x);
    }
    const KeyList common = solve(recursion, PointSpan{both.data(), both.size()}, v - 1);
    const KeyList low =
        both.size() == f0.size ? KeyList{} : keysWithout(solve(recursion, f0, v - 1), common, 0u);
    const KeyList high =
        both.size() == f1.size ? KeyList{} : keysWithout(solve(recursion, f1, v - 1), common, x);
    return unionOfParts(low, high, common, x);
}

KeyList expand(Recursion& recursion, PointSpan f, std::int32_t v)
{
    const std::uint32_t x = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    const PointSpan f0 = lowHalf(f, x);
    const PointSpan f1{f.data + f0.size, f.size - f0.size};
    if (f1.size == 0u) {
        return solve(recursion, f0, v - 1);
    }
    if (f0.size == 0u) {
        return addToKeys(solve(recursion, f1, v - 1), x);
    }
    if (sameValues(f0, f1, x - 1u)) {
        return addToKeys(solve(recursion, f0, v - 1), dashKey(x));
    }
    const std::vector<std::uint32_t> both = commonValues(f0, f1, x - 1u);
    if (recursion.denseLeaves && preferDense(f, f0.size, f1.size, both.size(), v)) {
        return denseKeys(f, v);
    }
    return expandParts(recursion, f0, f1, both, v);
}

// Two points a < b: one prime when they differ in one bit, else each alone.
KeyList pairPrimes(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t differ = a ^ b;
    if ((differ & (differ - 1u)) == 0u) {
        return KeyList{dashKey(differ) | a};
    }
    return KeyList{a, b};
}

// Variables that hold one value over the whole run are fixed in every prime:
// the run is solved over the variables below them.
KeyList solveBelowFixed(Recursion& recursion, PointSpan f, std::int32_t v, std::int32_t below)
{
    const std::uint32_t fixed = f.data[0] & lowMask(v) & ~lowMask(below);
    return addToKeys(solve(recursion, f, below), fixed);
}

KeyList solve(Recursion& recursion, PointSpan f, std::int32_t v)
{
    if (f.size <= 1u) {
        return f.size == 0u ? KeyList{} : KeyList{f.data[0] & lowMask(v)};
    }
    if (f.size == 2u) {
        return pairPrimes(f.data[0] & lowMask(v), f.data[1] & lowMask(v));
    }
    const std::int32_t varying = bitLength((f.data[0] ^ f.data[f.size - 1u]) & lowMask(v));
    if (varying < v) {
        return solveBelowFixed(recursion, f, v, varying);
    }
    if (std::uint64_t{f.size} == (std::uint64_t{1} << static_cast<std::uint32_t>(v))) {
        return KeyList{dashKey(lowMask(v))};
    }
    if (v <= WORD_WIDTH) {
        return wordPrimes(f, v);
    }
    if (v < MEMO_MIN_WIDTH || f.size < MEMO_MIN_POINTS) {
        return expand(recursion, f, v);
    }
    const std::uint64_t hash = hashValues(f, v);
    const KeyList* const known = findMemo(recursion, f, v, hash);
    if (known != nullptr) {
        return *known;
    }
    KeyList primes = expand(recursion, f, v);
    storeMemo(recursion, f, v, hash, primes);
    return primes;
}

// The rule of expand applied to the whole function (points sorted, all equal
// above bit v), whose primes need no order.
bool wholeSuitsDense(PointSpan f, std::int32_t v)
{
    if (v > DENSE_MAX_WIDTH || v <= WORD_WIDTH) {
        return false;
    }
    const std::uint32_t x = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    const PointSpan f0 = lowHalf(f, x);
    const PointSpan f1{f.data + f0.size, f.size - f0.size};
    if (sameValues(f0, f1, x - 1u)) {
        return false;
    }
    const std::size_t common = commonValues(f0, f1, x - 1u).size();
    return preferDense(f, f0.size, f1.size, common, v);
}

// The dense walk over the bits below those fixed over all points, with the
// fixed bits put back into the ones of every prime.
std::vector<MaskCube> denseBelowFixed(const std::vector<std::uint32_t>& points,
                                      std::int32_t varying)
{
    const std::uint32_t mask = lowMask(varying);
    std::vector<std::uint32_t> low(points);
    for (std::uint32_t& point : low) {
        point &= mask;
    }
    std::vector<MaskCube> primes = densePrimes(low, varying);
    const std::uint32_t fixed = points.front() & ~mask;
    for (MaskCube& prime : primes) {
        prime.ones |= fixed;
    }
    return primes;
}

std::vector<MaskCube> cubesOfKeys(const KeyList& keys)
{
    std::vector<MaskCube> cubes;
    cubes.reserve(keys.size());
    for (const Key key : keys) {
        cubes.push_back(cubeOfKey(key));
    }
    return cubes;
}

} // namespace

std::vector<MaskCube> recursivePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      bool denseLeaves)
{
    Recursion recursion{denseLeaves, {}, 0u};
    return cubesOfKeys(solve(recursion, PointSpan{points.data(), points.size()}, width));
}

std::vector<MaskCube> findPrimes(const std::vector<std::uint32_t>& points, std::int32_t width)
{
    if (points.size() < 2u) {
        return recursivePrimes(points, width, true);
    }
    const std::int32_t varying = bitLength(points.front() ^ points.back());
    if (!wholeSuitsDense(PointSpan{points.data(), points.size()}, varying)) {
        return recursivePrimes(points, width, true);
    }
    if (varying == width) {
        return densePrimes(points, width);
    }
    return denseBelowFixed(points, varying);
}
