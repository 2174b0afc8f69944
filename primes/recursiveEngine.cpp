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
#include "radixSort.h"
#include "wordBits.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <unordered_map>

namespace
{

using Key = std::uint64_t; // dashes << 32 | ones
using KeyList = std::vector<Key>;

// Sub-functions of fewer variables or points are not remembered: solving
// them again costs little more than hashing and storing them, and on sparse
// functions, where nothing recurs, storing them would be most of the work.
constexpr std::int32_t MEMO_MIN_WIDTH = 8;
constexpr std::size_t MEMO_MIN_POINTS = 64;

// The memo stops taking entries when it holds this many points and primes
// (about 64 MB), so memory stays bounded on functions whose sub-functions
// never recur.
constexpr std::size_t MEMO_BUDGET = std::size_t{1} << 23;

struct MemoEntry {
    std::int32_t width;
    std::vector<std::uint32_t> points; // masked to the low width bits
    KeyList primes;
};

struct Recursion {
    PrimeEngineRun denseLeaves; // null: the recursion alone
    std::unordered_multimap<std::uint64_t, MemoEntry> memo;
    std::size_t memoSize; // points and primes held by memo
    WorkMeter& meter;
    PointSpan whole; // the function's own points: where a run starts tells the progress
};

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

// The recursion works on prime lists in place and keeps at most three of
// them per level, so that its frames stay small: it goes up to 32 - 6 levels
// deep, and a process may have only a few dozen KiB of stack. Near the top
// a list may hold millions of primes, so every pass over one goes in slices
// that tick the meter; a short list, the common case, is ticked for by the
// solve that made it.

void addToKeys(KeyList& keys, Key add, WorkMeter& meter)
{
    forEachSliceIfLong(meter, keys.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            keys[at] |= add;
        }
    });
}

// The loops below keep their positions in locals: a key is a 64-bit word
// like a position, so a store of a key would otherwise make the compiler
// reload every position held in memory.

// Keeps the keys that are not in taken, in order, each with add put in.
void removeTakenKeys(KeyList& keys, const KeyList& taken, Key add, WorkMeter& meter)
{
    Key* const data = keys.data();
    const Key* const takenEnd = taken.data() + taken.size();
    Key* kept = data;
    const Key* next = taken.data();
    forEachSliceIfLong(meter, keys.size(), [&](std::size_t from, std::size_t to) {
        Key* out = kept;
        const Key* t = next;
        for (const Key* key = data + from; key != data + to; ++key) {
            const Key value = *key;
            while (t != takenEnd && *t < value) {
                ++t;
            }
            if (t == takenEnd || *t != value) {
                *out++ = value | add;
            }
        }
        kept = out;
        next = t;
    });
    keys.resize(static_cast<std::size_t>(kept - data));
}

// The keys of the sorted lists low and high, merged in slices: each slice
// takes from the next SLICE_ITEMS of both lists the keys up to the smaller
// of their last keys, so that what it takes comes first in the merge and
// one of the two runs is taken whole. low and high share no key: x is 0 in
// one and 1 in the other.
void mergeKeys(const KeyList& low, const KeyList& high, KeyList& merged, WorkMeter& meter)
{
    const Key* a = low.data();
    const Key* b = high.data();
    const Key* const lowEnd = a + low.size();
    const Key* const highEnd = b + high.size();
    while (a != lowEnd || b != highEnd) {
        const Key* aStop = a + std::min(static_cast<std::size_t>(lowEnd - a), SLICE_ITEMS);
        const Key* bStop = b + std::min(static_cast<std::size_t>(highEnd - b), SLICE_ITEMS);
        if (aStop != lowEnd && (bStop == highEnd || aStop[-1] < bStop[-1])) {
            bStop = std::upper_bound(b, bStop, aStop[-1]);
        } else if (bStop != highEnd) {
            aStop = std::upper_bound(a, aStop, bStop[-1]);
        }
        std::merge(a, aStop, b, bStop, std::back_inserter(merged));
        tickMeter(meter, (aStop - a) + (bStop - b));
        a = aStop;
        b = bStop;
    }
}

KeyList unionOfParts(const KeyList& low, const KeyList& high, const KeyList& common,
                     std::uint32_t x, WorkMeter& meter)
{
    KeyList primes;
    primes.reserve(low.size() + high.size() + common.size());
    mergeKeys(low, high, primes, meter);
    forEachSliceIfLong(meter, common.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            primes.push_back(common[at] | dashKey(x));
        }
    });
    return primes;
}

KeyList copyOfKeys(const KeyList& keys, WorkMeter& meter)
{
    KeyList copy;
    copy.reserve(keys.size());
    forEachSliceIfLong(meter, keys.size(), [&](std::size_t from, std::size_t to) {
        copy.insert(copy.end(), keys.begin() + static_cast<std::ptrdiff_t>(from),
                    keys.begin() + static_cast<std::ptrdiff_t>(to));
    });
    return copy;
}

// ---- the recursion -------------------------------------------------------------

KeyList solve(Recursion& recursion, PointSpan f, std::int32_t v);

KeyList denseKeys(Recursion& recursion, PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::vector<std::uint32_t> points(f.data, f.data + f.size);
    for (std::uint32_t& point : points) {
        point &= mask;
    }
    const std::vector<MaskCube> cubes = recursion.denseLeaves(points, v, recursion.meter);
    KeyList keys;
    keys.reserve(cubes.size());
    forEachSlice(recursion.meter, cubes.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            keys.push_back(dashKey(cubes[at].dashes) | cubes[at].ones);
        }
    });
    // Ones and dashes have v bits each: dashes << v | ones sorts as the key.
    const std::uint32_t width = static_cast<std::uint32_t>(v);
    radixSort(
        keys, [width](Key key) { return (key >> 32u) << width | (key & 0xFFFFFFFFu); }, 2u * width,
        [&](std::size_t slice) { tickMeter(recursion.meter, static_cast<std::int64_t>(slice)); });
    return keys;
}

// Both halves non-empty and different: the three-part expansion. When one
// half lies inside the other, the common part is that half; when the halves
// are disjoint, there is no common part.
KeyList expandParts(Recursion& recursion, PointSpan f0, PointSpan f1,
                    const std::vector<std::uint32_t>& both, std::int32_t v)
{
    const std::uint32_t x = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    const KeyList common =
        both.empty() ? KeyList{} : solve(recursion, PointSpan{both.data(), both.size()}, v - 1);
    KeyList low = both.size() == f0.size ? KeyList{} : solve(recursion, f0, v - 1);
    removeTakenKeys(low, common, 0u, recursion.meter);
    KeyList high = both.size() == f1.size ? KeyList{} : solve(recursion, f1, v - 1);
    removeTakenKeys(high, common, x, recursion.meter);
    return unionOfParts(low, high, common, x, recursion.meter);
}

KeyList expand(Recursion& recursion, PointSpan f, std::int32_t v)
{
    const std::uint32_t x = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    const PointSpan f0 = lowHalf(f, x);
    const PointSpan f1{f.data + f0.size, f.size - f0.size};
    if (f1.size == 0u) {
        return solve(recursion, f0, v - 1);
    }
    if (f0.size == 0u || sameValues(f0, f1, x - 1u)) {
        // One half alone, or both alike: x is fixed at 1 or a dash.
        KeyList keys = solve(recursion, f0.size == 0u ? f1 : f0, v - 1);
        addToKeys(keys, f0.size == 0u ? Key{x} : dashKey(x), recursion.meter);
        return keys;
    }
    const std::vector<std::uint32_t> both = commonValues(f0, f1, x - 1u);
    if (recursion.denseLeaves != nullptr && preferDense(f, f0.size, f1.size, both.size(), v)) {
        return denseKeys(recursion, f, v);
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
    KeyList keys = solve(recursion, f, below);
    addToKeys(keys, fixed, recursion.meter);
    return keys;
}

// Runs of the function's own points come low half first, so where such a
// run starts tells how far the recursion has come.
void tickRecursion(Recursion& recursion, PointSpan f)
{
    const PointSpan whole = recursion.whole;
    if (f.data >= whole.data && f.data < whole.data + whole.size) {
        setPhaseDone(recursion.meter,
                     static_cast<double>(f.data - whole.data) / static_cast<double>(whole.size));
    }
    tickMeter(recursion.meter, static_cast<std::int64_t>(f.size));
}

KeyList solve(Recursion& recursion, PointSpan f, std::int32_t v)
{
    tickRecursion(recursion, f);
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
    // One call of expand, which the compiler then folds into solve: the
    // recursion takes one small frame per level.
    const bool remembered = v >= MEMO_MIN_WIDTH && f.size >= MEMO_MIN_POINTS;
    const std::uint64_t hash = remembered ? hashValues(f, v) : 0u;
    const KeyList* const known = remembered ? findMemo(recursion, f, v, hash) : nullptr;
    if (known != nullptr) {
        return copyOfKeys(*known, recursion.meter);
    }
    KeyList primes = expand(recursion, f, v);
    if (remembered) {
        storeMemo(recursion, f, v, hash, primes);
    }
    return primes;
}

std::vector<MaskCube> cubesOfKeys(const KeyList& keys, WorkMeter& meter)
{
    std::vector<MaskCube> cubes;
    cubes.reserve(keys.size());
    forEachSliceIfLong(meter, keys.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            cubes.push_back(cubeOfKey(keys[at]));
        }
    });
    return cubes;
}

} // namespace

std::vector<MaskCube> recursivePrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      PrimeEngineRun denseLeaves, WorkMeter& meter)
{
    const PointSpan whole{points.data(), points.size()};
    Recursion recursion{denseLeaves, {}, 0u, meter, whole};
    return cubesOfKeys(solve(recursion, whole, width), meter);
}
