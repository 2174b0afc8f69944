// The report's order of the prime implicants, as a rule of the primes alone.
//
// The tabular passes leave the primes, head first: generations from the
// highest down to 0; within one, groups (numbers of 1s) from the highest
// down to 0; within one group:
// - generation 0: every prime input term once per input copy, in input order;
// - generation g >= 1: by the key (P0[z], u[pi(1)], ..., u[pi(g)]), ascending
//   when g is even and descending when g is odd.
// Here z is the cube's 0-corner (its dashes set to 0), P0[m] the input
// position of the last input term whose mask is m, u[1] < ... < u[g] the
// values P0[z + 2^j] over the dash bits j, sorted, and pi a zigzag that
// starts at the median (zigzagOrder).
//
// Why: a pass walks each group from its head, the reverse of entry order,
// so it meets the last copy of a term first and flips the order of every
// generation; a new cube enters at the first pair that makes it, and
// following that pair's lower half down to generation 0 keeps the 0-corner;
// where two such chains part is a neighbour z + 2^j, and the lower half is
// chosen alternately from the latest and the earliest.

#include "engines.h"
#include "maskCube.h"
#include "primeRank.h"
#include "radixSort.h"
#include "wordBits.h"

#include <algorithm>
#include <memory>

namespace
{

// Point entries handed over at a time when the order releases them: a
// block on the stack of 8 KiB.
constexpr std::size_t RELEASE_BLOCK = 1024;

// The generation of a rank: odd ones run descending.
bool rankRunsDescending(std::uint32_t rank)
{
    const std::uint32_t g = static_cast<std::uint32_t>(MOST_BITS) - rank / (MOST_BITS + 1u);
    return g % 2u == 1u;
}

// Where a table of last positions by mask pays: at most this many entries
// per point, and no more than 2^24 entries (64 MB).
constexpr std::size_t TABLE_ENTRIES_PER_POINT = 8;
constexpr std::int32_t TABLE_MAX_WIDTH = 24;

// Builds the table of last positions where it pays: it is not too large
// for the points, and the primes will look up many points.
void buildTable(InputIndex& index, std::size_t primes, WorkMeter& meter)
{
    const std::size_t size = std::size_t{1} << static_cast<std::uint32_t>(index.width);
    if (index.width > TABLE_MAX_WIDTH || size > TABLE_ENTRIES_PER_POINT * index.points.size() ||
        4u * primes < index.points.size()) {
        return;
    }
    index.table.reserve(size);
    forEachSlice(meter, size, [&](std::size_t from, std::size_t to) {
        index.table.insert(index.table.end(), to - from, -1);
    });
    forEachSlice(meter, index.points.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t point = from; point < to; ++point) {
            index.table[index.points[point]] = lastInputOf(index, point);
        }
    });
}

// The number of the point whose mask is given; the mask is a point.
std::size_t pointNumber(const InputIndex& index, std::uint32_t mask)
{
    const auto found = std::lower_bound(index.points.begin(), index.points.end(), mask);
    return static_cast<std::size_t>(found - index.points.begin());
}

// P0: the input position of the last input term whose mask is given.
std::uint32_t lastPosition(const InputIndex& index, std::uint32_t mask)
{
    if (!index.table.empty()) {
        return static_cast<std::uint32_t>(index.table[mask]);
    }
    return static_cast<std::uint32_t>(lastInputOf(index, pointNumber(index, mask)));
}

// The zigzag from the median, 0-based: for g = 2m + 1 it is m, m + 1, m - 1,
// m + 2, m - 2, ..., 2m, 0; for g = 2m the one for 2m - 1, then 2m - 1.
// fieldOf is its inverse: u[i + 1] is field fieldOf[i] of the neighbour key.
struct Zigzag {
    std::int32_t place[MOST_BITS];
    std::uint8_t fieldOf[MOST_BITS];
};

constexpr Zigzag zigzagOrder(std::int32_t g)
{
    Zigzag zigzag{};
    const std::int32_t middle = (g % 2 == 1 ? g : g - 1) / 2;
    std::int32_t count = 0;
    zigzag.place[count++] = middle;
    for (std::int32_t step = 1; step <= middle; ++step) {
        zigzag.place[count++] = middle + step;
        zigzag.place[count++] = middle - step;
    }
    if (g % 2 == 0) {
        zigzag.place[count] = g - 1;
    }
    for (std::int32_t field = 0; field < g; ++field) {
        zigzag.fieldOf[zigzag.place[field]] = static_cast<std::uint8_t>(field);
    }
    return zigzag;
}

struct ZigzagTable {
    Zigzag of[MOST_BITS + 1]; // for g = 1 to MOST_BITS; entry 0 unused
};

constexpr ZigzagTable makeZigzags()
{
    ZigzagTable table{};
    for (std::int32_t g = 1; g <= MOST_BITS; ++g) {
        table.of[g] = zigzagOrder(g);
    }
    return table;
}

constexpr ZigzagTable ZIGZAGS = makeZigzags();

// ---- generations g >= 1 ------------------------------------------------------

// The first rank of generation 0, the primes without dashes; the ranks
// below hold the primes with dashes.
constexpr std::uint32_t FIRST_POINT_RANK = MOST_BITS * (MOST_BITS + 1);

// Where each rank from lowest on starts among the primes, then their number:
// only those ranks can occur over the function's width, so only they are
// counted.
struct RankStarts {
    std::uint32_t lowest;
    std::vector<std::size_t> fromLowest;

    std::size_t at(std::uint32_t rank) const
    {
        return fromLowest[rank - lowest];
    }
};

// Puts primes in place into runs of one rank each, ascending by rank, and
// leaves in starts where each rank starts. The order within a rank is left
// to chance: what orders a rank later (P0 of the 0-corner, then the
// neighbour key of the dash set) tells every two of its primes apart. Each
// prime moves once, along cycles of moves, so that the order needs no
// second list of primes.
void partitionByRank(std::vector<MaskCube>& primes, RankStarts& starts, WorkMeter& meter)
{
    const std::uint32_t lowest = starts.lowest;
    std::vector<std::size_t>& at = starts.fromLowest;
    at.assign(RANK_COUNT + 1u - lowest, 0u);
    forEachSlice(meter, primes.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t entry = first; entry < last; ++entry) {
            ++at[rankOf(primes[entry]) + 1u - lowest];
        }
    });
    for (std::size_t rank = 1; rank < at.size(); ++rank) {
        at[rank] += at[rank - 1u];
    }
    std::vector<std::size_t> next(at.begin(), at.end() - 1);
    for (std::size_t rank = 0; rank < next.size(); ++rank) {
        const std::size_t end = at[rank + 1u];
        while (next[rank] < end) {
            // Carries the prime at the run's next place to its own run, and
            // the one found there on, until one of this rank comes back: a
            // cycle may pass through most of the primes.
            MaskCube carried = primes[next[rank]];
            for (std::size_t own = rankOf(carried) - lowest; own != rank;
                 own = rankOf(carried) - lowest) {
                std::swap(carried, primes[next[own]++]);
                tickMeter(meter, 1);
            }
            primes[next[rank]++] = carried;
            tickMeter(meter, 1);
        }
    }
}

// Passes of the sort by P0 at most: positions have up to 32 bits, and a
// pass takes RADIX_BITS of them.
constexpr std::uint32_t MOST_POSITION_PASSES = (32u + RADIX_BITS - 1u) / RADIX_BITS;

// A prime of a rank with P0 of its 0-corner, the key by which the rank is
// sorted first.
struct PositionedPrime {
    std::uint32_t position;
    MaskCube prime;
};

// The working room of the sort by P0, taken once for the largest rank and
// reused by every rank: the positions of the primes beside them, a list of
// records that the passes move the primes and their positions to and back
// from, and the counts of the digits. Its pages are touched by the first
// large rank, a slice at a time.
struct PositionScratch {
    std::unique_ptr<std::uint32_t[]> positions;
    std::unique_ptr<PositionedPrime[]> records;
    std::vector<std::size_t> starts;
};

PositionScratch makePositionScratch(std::size_t largest)
{
    PositionScratch scratch;
    scratch.positions.reset(new std::uint32_t[largest]);
    scratch.records.reset(new PositionedPrime[largest]);
    return scratch;
}

// Sorts the primes first[0, count) of one rank ascending by P0 of their
// 0-corners: a least-significant-digit radix sort on the positions, whose
// counts come while the positions are looked up, and whose passes move the
// primes to the records and back.
void sortByLastPosition(const InputIndex& index, MaskCube* first, std::size_t count,
                        PositionScratch& scratch, WorkMeter& meter)
{
    const std::uint32_t positionBits =
        static_cast<std::uint32_t>(bitLength(static_cast<std::uint32_t>(index.byPoint.size())));
    const std::uint32_t passes = std::max(1u, (positionBits + RADIX_BITS - 1u) / RADIX_BITS);
    const std::uint32_t digitBits = (positionBits + passes - 1u) / passes;
    const std::size_t buckets = std::size_t{1} << digitBits;
    const std::uint32_t digitMask = static_cast<std::uint32_t>(buckets - 1u);
    std::vector<std::size_t>& starts = scratch.starts;
    starts.assign(passes * buckets, 0u);
    std::uint32_t* const positions = scratch.positions.get();
    PositionedPrime* const records = scratch.records.get();
    forEachSlice(meter, count, [&](std::size_t slice, std::size_t end) {
        for (std::size_t at = slice; at < end; ++at) {
            const std::uint32_t position = lastPosition(index, first[at].ones);
            positions[at] = position;
            for (std::uint32_t pass = 0; pass < passes; ++pass) {
                ++starts[pass * buckets + ((position >> (pass * digitBits)) & digitMask)];
            }
        }
    });
    // The passes whose digit differs somewhere; the others move nothing.
    std::uint32_t moving[MOST_POSITION_PASSES];
    std::uint32_t movingCount = 0;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        std::size_t* const start = &starts[pass * buckets];
        if (std::find(start, start + buckets, count) != start + buckets) {
            continue;
        }
        moving[movingCount++] = pass;
        std::size_t total = 0;
        for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
            const std::size_t size = start[bucket];
            start[bucket] = total;
            total += size;
        }
    }
    for (std::uint32_t step = 0; step < movingCount; ++step) {
        std::size_t* const start = &starts[moving[step] * buckets];
        const std::uint32_t shift = moving[step] * digitBits;
        const bool toRecords = step % 2u == 0u;
        forEachSlice(meter, count, [&](std::size_t slice, std::size_t end) {
            for (std::size_t at = slice; at < end; ++at) {
                if (toRecords) {
                    const std::size_t place = start[(positions[at] >> shift) & digitMask]++;
                    records[place] = PositionedPrime{positions[at], first[at]};
                } else {
                    const std::size_t place = start[(records[at].position >> shift) & digitMask]++;
                    first[place] = records[at].prime;
                    positions[place] = records[at].position;
                }
            }
        });
    }
    if (movingCount % 2u == 1u) {
        // The primes are in the records: back in place.
        forEachSlice(meter, count, [&](std::size_t slice, std::size_t end) {
            for (std::size_t at = slice; at < end; ++at) {
                first[at] = records[at].prime;
            }
        });
    }
}

// rankBit[j] = 2^r when P0[corner + 2^j] is the r-th smallest (from 0) over
// the bits j of dashUnion: the neighbour key compares these ranks in place
// of the positions.
void neighbourRanks(const InputIndex& index, std::uint32_t corner, std::uint32_t dashUnion,
                    std::uint32_t (&rankBit)[MOST_BITS])
{
    std::uint64_t byPosition[MOST_BITS]; // P0 << 8 | j
    std::int32_t count = 0;
    for (std::uint32_t dashes = dashUnion; dashes != 0u; dashes &= dashes - 1u) {
        const std::uint32_t bit = lowestBitPosition(dashes);
        const std::uint32_t neighbour = corner | (std::uint32_t{1} << bit);
        byPosition[count++] = (std::uint64_t{lastPosition(index, neighbour)} << 8u) | bit;
    }
    // Few values: an insertion sort.
    for (std::int32_t next = 1; next < count; ++next) {
        const std::uint64_t value = byPosition[next];
        std::int32_t place = next;
        for (; place > 0 && byPosition[place - 1] > value; --place) {
            byPosition[place] = byPosition[place - 1];
        }
        byPosition[place] = value;
    }
    for (std::int32_t rank = 0; rank < count; ++rank) {
        rankBit[byPosition[rank] & 0xFFu] = std::uint32_t{1} << static_cast<std::uint32_t>(rank);
    }
}

// The ranks of the neighbours of a dash set, as a set.
std::uint32_t ranksOf(std::uint32_t dashes, const std::uint32_t (&rankBit)[MOST_BITS])
{
    std::uint32_t ranks = 0u;
    for (; dashes != 0u; dashes &= dashes - 1u) {
        ranks |= rankBit[lowestBitPosition(dashes)];
    }
    return ranks;
}

// A neighbour key (u[pi(1)], ..., u[pi(g)]) with each u as its rank, one
// byte each, eight to a word from its high end, so that keys compare as
// their words do: the key of a set of ranks, whose set bits, from the
// lowest, are the ranks of u[1], u[2], ..., each put in its field of the
// zigzag.
void keyOfRanks(std::uint32_t ranks, const Zigzag& zigzag, std::uint64_t* key)
{
    for (std::int32_t next = 0; ranks != 0u; ranks &= ranks - 1u, ++next) {
        const std::uint32_t field = zigzag.fieldOf[next];
        key[field / 8u] |= std::uint64_t{lowestBitPosition(ranks)} << (56u - 8u * (field % 8u));
    }
}

// Most runs are small: at most SMALL_DASHES dashes in all, so that a set of
// ranks is below 2^SMALL_DASHES, and at most SMALL_G dashes each, so that
// the key leaves its low byte free. Their keys come from a table, with the
// entry's place in the run in the low byte: a run holds at most
// SMALL_RUN_MAX = C(8, 4) dash sets.
constexpr std::int32_t SMALL_DASHES = 8;
constexpr std::int32_t SMALL_G = 7;
constexpr std::size_t SMALL_RUN_MAX = 70;

struct SmallKeys {
    std::uint64_t of[SMALL_G + 1][std::size_t{1} << SMALL_DASHES]; // by g, then ranks
};

constexpr SmallKeys makeSmallKeys()
{
    SmallKeys table{};
    for (std::int32_t g = 1; g <= SMALL_G; ++g) {
        for (std::uint32_t ranks = 0; ranks < (std::uint32_t{1} << SMALL_DASHES); ++ranks) {
            std::int32_t next = 0;
            for (std::uint32_t rank = 0; rank < static_cast<std::uint32_t>(SMALL_DASHES); ++rank) {
                if (((ranks >> rank) & 1u) != 0u && next < g) {
                    const std::uint32_t field = ZIGZAGS.of[g].fieldOf[next++];
                    table.of[g][ranks] |= std::uint64_t{rank} << (56u - 8u * field);
                }
            }
        }
    }
    return table;
}

constexpr SmallKeys SMALL_KEYS = makeSmallKeys();

// A key of any run, and the dash set it belongs to.
struct TieEntry {
    std::uint64_t key[MOST_BITS / 8];
    std::uint32_t dashes;
};

// Reused from one run of shared 0-corners to the next.
struct TieScratch {
    std::vector<TieEntry> entries;
};

// True when a comes before b: keys of words words, ascending.
bool keyBefore(const TieEntry& a, const TieEntry& b, std::size_t words)
{
    for (std::size_t word = 0; word < words; ++word) {
        if (a.key[word] != b.key[word]) {
            return a.key[word] < b.key[word];
        }
    }
    return false;
}

// A run of a few dash sets, by keys from the table.
void orderSmallRun(MaskCube* first, std::size_t count, const std::uint32_t (&rankBit)[MOST_BITS],
                   std::int32_t g)
{
    const std::uint64_t* const keyOf = SMALL_KEYS.of[g];
    const bool descending = g % 2 == 1;
    std::uint64_t keys[SMALL_RUN_MAX];
    std::uint32_t dashes[SMALL_RUN_MAX];
    for (std::size_t entry = 0; entry < count; ++entry) {
        dashes[entry] = first[entry].dashes;
        const std::uint64_t key = keyOf[ranksOf(dashes[entry], rankBit)] | entry;
        // Few keys: an insertion sort as they come.
        std::size_t place = entry;
        for (; place > 0 && keys[place - 1] > key; --place) {
            keys[place] = keys[place - 1];
        }
        keys[place] = key;
    }
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::uint64_t key = keys[descending ? count - 1u - entry : entry];
        first[entry].dashes = dashes[key & 0xFFu];
    }
}

// Any run, by keys of as many words as g needs.
void orderLargeRun(MaskCube* first, std::size_t count, const std::uint32_t (&rankBit)[MOST_BITS],
                   std::int32_t g, TieScratch& scratch)
{
    std::vector<TieEntry>& entries = scratch.entries;
    entries.resize(count);
    for (std::size_t entry = 0; entry < count; ++entry) {
        entries[entry] = TieEntry{{0u, 0u, 0u, 0u}, first[entry].dashes};
        keyOfRanks(ranksOf(first[entry].dashes, rankBit), ZIGZAGS.of[g], entries[entry].key);
    }
    const std::size_t words = static_cast<std::size_t>(g + 7) / 8u;
    const bool descending = g % 2 == 1;
    std::sort(entries.begin(), entries.end(), [&](const TieEntry& a, const TieEntry& b) {
        return descending ? keyBefore(b, a, words) : keyBefore(a, b, words);
    });
    for (std::size_t entry = 0; entry < count; ++entry) {
        first[entry].dashes = entries[entry].dashes;
    }
}

// P0 of the neighbours of prime over its dash bits, ascending; returns g.
std::int32_t sortedNeighbours(const InputIndex& index, MaskCube prime,
                              std::uint32_t (&positions)[MOST_BITS])
{
    std::int32_t count = 0;
    for (std::uint32_t dashes = prime.dashes; dashes != 0u; dashes &= dashes - 1u) {
        const std::uint32_t position = lastPosition(index, prime.ones | (dashes & (0u - dashes)));
        std::int32_t place = count++;
        for (; place > 0 && positions[place - 1] > position; --place) {
            positions[place] = positions[place - 1];
        }
        positions[place] = position;
    }
    return count;
}

// Two primes that share a 0-corner, the most common run, compared by their
// neighbour keys directly: two dash sets give two sorted u that differ at
// some place, since every neighbour has a position of its own.
void orderPair(const InputIndex& index, MaskCube* first)
{
    std::uint32_t a[MOST_BITS];
    std::uint32_t b[MOST_BITS];
    const std::int32_t g = sortedNeighbours(index, first[0], a);
    sortedNeighbours(index, first[1], b);
    const Zigzag& zigzag = ZIGZAGS.of[g];
    std::int32_t place = 0;
    while (a[zigzag.place[place]] == b[zigzag.place[place]]) {
        ++place;
    }
    const bool ascending = a[zigzag.place[place]] < b[zigzag.place[place]];
    if (ascending == (g % 2 == 1)) {
        std::swap(first[0].dashes, first[1].dashes);
    }
}

// The primes first[0, count) share a 0-corner: puts them in the order of
// their neighbour keys, descending in odd generations.
void orderSharedCorner(const InputIndex& index, MaskCube* first, std::size_t count,
                       TieScratch& scratch)
{
    if (count == 2u) {
        orderPair(index, first);
        return;
    }
    std::uint32_t dashUnion = 0u;
    for (std::size_t entry = 0; entry < count; ++entry) {
        dashUnion |= first[entry].dashes;
    }
    std::uint32_t rankBit[MOST_BITS];
    neighbourRanks(index, first->ones, dashUnion, rankBit);
    const std::int32_t g = bitCount(first->dashes);
    if (g <= SMALL_G && bitCount(dashUnion) <= SMALL_DASHES) {
        orderSmallRun(first, count, rankBit, g);
    } else {
        orderLargeRun(first, count, rankBit, g, scratch);
    }
}

// The primes first[0, count) of one rank, ascending by P0 of their
// 0-corners: turned round in odd generations, and each run of one 0-corner
// put in the order of its neighbour keys.
void orderRank(const InputIndex& index, bool descending, MaskCube* first, std::size_t count,
               TieScratch& scratch, WorkMeter& meter)
{
    if (descending) {
        // Turned round a slice of pairs at a time: a rank may hold millions.
        forEachSlice(meter, count / 2u, [&](std::size_t from, std::size_t to) {
            for (std::size_t at = from; at < to; ++at) {
                std::swap(first[at], first[count - 1u - at]);
            }
        });
    }
    std::size_t start = 0;
    while (start < count) {
        std::size_t end = start + 1u;
        while (end < count && first[end].ones == first[start].ones) {
            ++end;
        }
        if (end - start > 1u) {
            orderSharedCorner(index, first + start, end - start, scratch);
        }
        // A run of shared corners costs its sort: about its size times its dashes.
        tickMeter(meter,
                  static_cast<std::int64_t>(end - start) * (1 + bitCount(first[start].dashes)));
        start = end;
    }
}

// The primes with dashes, in the report's order, at the front of primes,
// and the masks of those without in pointPrimes: all parted by rank
// (generation 0 comes last), then each rank of primes with dashes on its
// own, by P0 of their 0-corners and then by their neighbour keys. Each rank
// goes to release (if not empty) as soon as it is in order.
void orderDashed(const InputIndex& index, std::vector<MaskCube>& primes,
                 std::vector<std::uint32_t>& pointPrimes, WorkMeter& meter,
                 const PrimeBlocks& release)
{
    const std::size_t count = primes.size();
    RankStarts starts;
    starts.lowest = lowestRank(index.width);
    partitionByRank(primes, starts, meter);
    // Without variables every prime is a point: the ranks start past the first point rank.
    const std::size_t dashed = starts.at(std::max(FIRST_POINT_RANK, starts.lowest));
    pointPrimes.reserve(count - dashed);
    forEachSlice(meter, count - dashed, [&](std::size_t from, std::size_t to) {
        for (std::size_t at = dashed + from; at < dashed + to; ++at) {
            pointPrimes.push_back(primes[at].ones);
        }
    });
    primes.resize(dashed);
    // Room for the largest rank, taken once: grown rank by rank, the lists
    // would be copied, and fresh pages touched in one piece between looks.
    std::size_t largest = 0;
    for (std::uint32_t rank = starts.lowest; rank < FIRST_POINT_RANK; ++rank) {
        largest = std::max(largest, starts.at(rank + 1u) - starts.at(rank));
    }
    PositionScratch positions = makePositionScratch(largest);
    TieScratch scratch;
    for (std::uint32_t rank = starts.lowest; rank < FIRST_POINT_RANK; ++rank) {
        const std::size_t size = starts.at(rank + 1u) - starts.at(rank);
        if (size > 1u) {
            MaskCube* const first = primes.data() + starts.at(rank);
            sortByLastPosition(index, first, size, positions, meter);
            orderRank(index, rankRunsDescending(rank), first, size, scratch, meter);
            setPhaseDone(meter,
                         static_cast<double>(starts.at(rank + 1u)) / static_cast<double>(dashed));
        }
        if (size > 0u && release) {
            release(primes.data() + starts.at(rank), size);
        }
    }
}

// ---- generation 0 --------------------------------------------------------------

// Calls visit(position) for the input position of each copy of point. One
// point may have millions of copies: a run longer than a slice goes in
// slices that tick meter; a shorter one is the caller's to count.
template <typename Visit>
void forEachCopy(const InputIndex& index, std::size_t point, WorkMeter& meter, Visit visit)
{
    const std::size_t first = static_cast<std::size_t>(firstEntry(index, point));
    const std::size_t end = static_cast<std::size_t>(firstEntry(index, point + 1u));
    forEachSliceIfLong(meter, end - first, [&](std::size_t from, std::size_t to) {
        for (std::size_t entry = first + from; entry < first + to; ++entry) {
            visit(static_cast<std::size_t>(index.byPoint[entry]));
        }
    });
}

// The mask of every input position.
std::vector<std::uint32_t> masksByPosition(const InputIndex& index, WorkMeter& meter)
{
    std::vector<std::uint32_t> maskAt;
    resizeInSlices(meter, maskAt, index.byPoint.size());
    forEachSlice(meter, index.points.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t point = from; point < to; ++point) {
            forEachCopy(index, point, meter,
                        [&](std::size_t position) { maskAt[position] = index.points[point]; });
        }
        tickMeter(meter, firstEntry(index, to) - firstEntry(index, from)); // the copies
    });
    return maskAt;
}

// primeAt[position] is 1 when the input term at position is a prime.
std::vector<std::uint8_t> primePositions(const InputIndex& index,
                                         std::vector<std::uint32_t>& pointPrimes, WorkMeter& meter)
{
    std::vector<std::uint8_t> primeAt;
    resizeInSlices(meter, primeAt, index.byPoint.size());
    radixSort(
        pointPrimes, [](std::uint32_t mask) { return mask; },
        static_cast<std::uint32_t>(index.width),
        [&meter](std::size_t records) { tickMeter(meter, static_cast<std::int64_t>(records)); });
    std::size_t point = 0;
    forEachSlice(meter, pointPrimes.size(), [&](std::size_t from, std::size_t to) {
        std::int64_t copies = 0;
        for (std::size_t at = from; at < to; ++at) {
            while (index.points[point] != pointPrimes[at]) {
                ++point;
            }
            forEachCopy(index, point, meter, [&](std::size_t position) { primeAt[position] = 1u; });
            copies += firstEntry(index, point + 1u) - firstEntry(index, point);
        }
        tickMeter(meter, copies);
    });
    return primeAt;
}

// Generation 0: each prime point once per input copy, in input order, the
// groups from the most 1s down (a counting sort by group), as masks.
std::vector<std::uint32_t> pointEntries(const InputIndex& index,
                                        std::vector<std::uint32_t> pointPrimes, WorkMeter& meter)
{
    if (pointPrimes.empty()) {
        return {};
    }
    const std::vector<std::uint8_t> primeAt = primePositions(index, pointPrimes, meter);
    std::vector<std::uint32_t>().swap(pointPrimes);
    const std::vector<std::uint32_t> maskAt = masksByPosition(index, meter);
    std::size_t starts[MOST_BITS + 2] = {};
    forEachSlice(meter, primeAt.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t position = from; position < to; ++position) {
            if (primeAt[position] != 0u) {
                ++starts[MOST_BITS + 1 - bitCount(maskAt[position])];
            }
        }
    });
    for (std::int32_t group = 0; group <= MOST_BITS; ++group) {
        starts[group + 1] += starts[group];
    }
    std::vector<std::uint32_t> entries;
    resizeInSlices(meter, entries, starts[MOST_BITS + 1]);
    forEachSlice(meter, primeAt.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t position = from; position < to; ++position) {
            if (primeAt[position] != 0u) {
                const std::uint32_t mask = maskAt[position];
                entries[starts[MOST_BITS - bitCount(mask)]++] = mask;
            }
        }
    });
    return entries;
}

} // namespace

std::vector<MaskCube> reportOrder(InputIndex& index, std::vector<MaskCube> primes, WorkMeter& meter)
{
    buildTable(index, primes.size(), meter);
    std::vector<std::uint32_t> pointPrimes;
    orderDashed(index, primes, pointPrimes, meter, PrimeBlocks());
    const std::vector<std::uint32_t> entries = pointEntries(index, std::move(pointPrimes), meter);
    primes.reserve(primes.size() + entries.size());
    forEachSlice(meter, entries.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            primes.push_back(MaskCube{entries[at], 0u});
        }
    });
    return primes;
}

void releaseInReportOrder(InputIndex& index, std::vector<MaskCube> primes, WorkMeter& meter,
                          const PrimeBlocks& release)
{
    buildTable(index, primes.size(), meter);
    std::vector<std::uint32_t> pointPrimes;
    orderDashed(index, primes, pointPrimes, meter, release);
    std::vector<MaskCube>().swap(primes); // released: only the point entries are left
    const std::vector<std::uint32_t> entries = pointEntries(index, std::move(pointPrimes), meter);
    MaskCube block[RELEASE_BLOCK];
    for (std::size_t from = 0; from < entries.size(); from += RELEASE_BLOCK) {
        const std::size_t count =
            entries.size() - from < RELEASE_BLOCK ? entries.size() - from : RELEASE_BLOCK;
        for (std::size_t at = 0; at < count; ++at) {
            block[at] = MaskCube{entries[from + at], 0u};
        }
        release(block, count);
        tickMeter(meter, static_cast<std::int64_t>(count));
    }
}
