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

#include "../terms/terms.h"
#include "engines.h"
#include "radixSort.h"
#include "wordBits.h"

#include <algorithm>

namespace
{

// The most dashes, and the most 1s, that a prime over 32 bits can have.
constexpr std::int32_t MOST_BITS = 32;

// A sort key: generation and group in the high bits, as the rank
// (MOST_BITS - g) * (MOST_BITS + 1) + (MOST_BITS - group) < 2^11, and an
// input position, directed, in the low bits.
constexpr std::uint32_t RANK_BITS = 11;

struct KeyLayout {
    std::uint32_t positionBits; // enough for every input position
    std::uint32_t largest;      // 2^positionBits - 1
};

KeyLayout keyLayout(std::size_t inputs)
{
    KeyLayout layout{1u, 1u};
    while (layout.largest < inputs) {
        ++layout.positionBits;
        layout.largest = layout.largest * 2u + 1u;
    }
    return layout;
}

// Where a table of last positions by mask pays: at most this many entries
// per point, and no more than 2^24 entries (64 MB).
constexpr std::size_t TABLE_ENTRIES_PER_POINT = 8;
constexpr std::int32_t TABLE_MAX_WIDTH = 24;

struct OrderEntry {
    std::uint64_t key;
    MaskCube cube; // carried along, so that the sorted walk reads no other array
};

// Builds the table of last positions where it pays: it is not too large
// for the points, and the primes will look up many points.
void buildTable(InputIndex& index, std::size_t primes)
{
    const std::size_t size = std::size_t{1} << static_cast<std::uint32_t>(index.width);
    if (index.width > TABLE_MAX_WIDTH || size > TABLE_ENTRIES_PER_POINT * index.points.size() ||
        4u * primes < index.points.size()) {
        return;
    }
    index.table.assign(size, -1);
    for (std::size_t point = 0; point < index.points.size(); ++point) {
        index.table[index.points[point]] = index.lastInput[point];
    }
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
    return static_cast<std::uint32_t>(index.lastInput[pointNumber(index, mask)]);
}

// The zigzag from the median, 0-based: for g = 2m + 1 it is m, m + 1, m - 1,
// m + 2, m - 2, ..., 2m, 0; for g = 2m the one for 2m - 1, then 2m - 1.
struct Zigzag {
    std::int32_t place[MOST_BITS];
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

std::uint64_t sortKey(const KeyLayout& layout, std::int32_t g, std::int32_t group,
                      std::uint32_t position)
{
    const std::uint64_t rank =
        static_cast<std::uint64_t>((MOST_BITS - g) * (MOST_BITS + 1) + (MOST_BITS - group));
    // Odd generations run descending.
    const std::uint32_t directed = g % 2 == 1 ? layout.largest - position : position;
    return (rank << layout.positionBits) | directed;
}

// The point of every input position.
std::vector<std::uint32_t> pointsByPosition(const InputIndex& index)
{
    std::vector<std::uint32_t> pointAt(index.byPoint.size());
    for (std::size_t point = 0; point < index.points.size(); ++point) {
        for (std::int32_t entry = index.runStart[point]; entry < index.runStart[point + 1];
             ++entry) {
            pointAt[static_cast<std::size_t>(index.byPoint[static_cast<std::size_t>(entry)])] =
                static_cast<std::uint32_t>(point);
        }
    }
    return pointAt;
}

// Generation 0: each prime is a point, listed once per input copy, in
// input order, the groups from the most 1s down. The input positions are
// walked in order, so that only the groups are left to sort.
std::vector<OrderEntry> pointEntries(const InputIndex& index, const KeyLayout& layout,
                                     std::vector<std::uint32_t>& pointPrimes)
{
    if (pointPrimes.empty()) {
        return {};
    }
    radixSort(
        pointPrimes, [](std::uint32_t mask) { return mask; },
        static_cast<std::uint32_t>(index.width));
    std::vector<std::uint8_t> isPrime(index.points.size(), 0u);
    std::size_t point = 0;
    for (const std::uint32_t mask : pointPrimes) {
        while (index.points[point] != mask) {
            ++point;
        }
        isPrime[point] = 1u;
    }
    const std::vector<std::uint32_t> pointAt = pointsByPosition(index);
    std::vector<OrderEntry> entries;
    entries.reserve(pointAt.size()); // at most one entry per input term
    for (std::size_t position = 0; position < pointAt.size(); ++position) {
        if (isPrime[pointAt[position]] != 0u) {
            const std::uint32_t mask = index.points[pointAt[position]];
            entries.push_back(
                OrderEntry{sortKey(layout, 0, bitCount(mask), static_cast<std::uint32_t>(position)),
                           MaskCube{mask, 0u}});
        }
    }
    const std::uint32_t positionBits = layout.positionBits;
    radixSort(
        entries, [positionBits](const OrderEntry& entry) { return entry.key >> positionBits; },
        RANK_BITS);
    return entries;
}

// Reused from one run of shared 0-corners to the next.
struct TieScratch {
    std::vector<std::uint32_t> keys;  // g per entry
    std::vector<std::uint32_t> order; // entries of the run, sorted
    std::vector<OrderEntry> entries;  // the run, copied
};

// P0 of the neighbours z + 2^j of one 0-corner z, looked up once each:
// the primes that share a corner share most of their dashes.
struct CornerNeighbours {
    std::uint32_t known; // bits j whose position is in position[j]
    std::uint32_t position[MOST_BITS];
};

// Writes (u[pi(1)], ..., u[pi(g)]) of a cube of generation g >= 1 to key.
void neighbourKey(const InputIndex& index, MaskCube cube, const Zigzag& zigzag,
                  CornerNeighbours& corner, std::uint32_t* key)
{
    std::uint32_t neighbours[MOST_BITS];
    std::int32_t count = 0;
    for (std::uint32_t dashes = cube.dashes; dashes != 0u; dashes &= dashes - 1u) {
        const std::uint32_t lowest = dashes & (0u - dashes);
        const std::uint32_t bit = lowestBitPosition(lowest);
        if ((corner.known & lowest) == 0u) {
            corner.position[bit] = lastPosition(index, cube.ones | lowest);
            corner.known |= lowest;
        }
        neighbours[count++] = corner.position[bit];
    }
    // Few values: an insertion sort.
    for (std::int32_t next = 1; next < count; ++next) {
        const std::uint32_t value = neighbours[next];
        std::int32_t place = next;
        for (; place > 0 && neighbours[place - 1] > value; --place) {
            neighbours[place] = neighbours[place - 1];
        }
        neighbours[place] = value;
    }
    for (std::int32_t place = 0; place < count; ++place) {
        key[place] = neighbours[zigzag.place[place]];
    }
}

// Entries first to last that share a 0-corner: in the order of their
// neighbour keys, descending in odd generations.
void orderSharedCorner(const InputIndex& index, OrderEntry* first, OrderEntry* last,
                       TieScratch& scratch)
{
    const std::int32_t g = bitCount(first->cube.dashes);
    const std::size_t width = static_cast<std::size_t>(g);
    const Zigzag& zigzag = ZIGZAGS.of[g];
    const std::size_t count = static_cast<std::size_t>(last - first);
    scratch.keys.resize(count * width);
    scratch.order.resize(count);
    CornerNeighbours corner;
    corner.known = 0u;
    for (std::size_t entry = 0; entry < count; ++entry) {
        neighbourKey(index, first[entry].cube, zigzag, corner, &scratch.keys[entry * width]);
        scratch.order[entry] = static_cast<std::uint32_t>(entry);
    }
    const std::uint32_t* const keys = scratch.keys.data();
    if (count == 2u) {
        const bool ascending =
            std::lexicographical_compare(keys, keys + width, keys + width, keys + 2 * width);
        if (ascending == (g % 2 == 1)) {
            std::swap(first[0], first[1]);
        }
        return;
    }
    scratch.entries.assign(first, last);
    std::sort(scratch.order.begin(), scratch.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t* const keyA = keys + a * width;
        const std::uint32_t* const keyB = keys + b * width;
        return g % 2 == 1 ? std::lexicographical_compare(keyB, keyB + width, keyA, keyA + width)
                          : std::lexicographical_compare(keyA, keyA + width, keyB, keyB + width);
    });
    for (std::size_t entry = 0; entry < count; ++entry) {
        first[entry] = scratch.entries[scratch.order[entry]];
    }
}

void orderTies(const InputIndex& index, std::vector<OrderEntry>& entries, WorkMeter& meter)
{
    TieScratch scratch;
    std::size_t start = 0;
    while (start < entries.size()) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end].key == entries[start].key) {
            ++end;
        }
        if (end - start > 1u && entries[start].cube.dashes != 0u) {
            orderSharedCorner(index, entries.data() + start, entries.data() + end, scratch);
            tickMeter(meter, static_cast<std::int64_t>(end - start));
        }
        start = end;
    }
}

// The entries of every prime with dashes, in their first sort, and the
// primes without dashes in pointPrimes; primes is released once read, so
// that it and the sort's two arrays are never held at once.
std::vector<OrderEntry> dashedEntries(const InputIndex& index, const KeyLayout& layout,
                                      std::vector<MaskCube>& primes,
                                      std::vector<std::uint32_t>& pointPrimes)
{
    std::vector<OrderEntry> entries;
    entries.reserve(primes.size());
    for (const MaskCube cube : primes) {
        if (cube.dashes == 0u) {
            pointPrimes.push_back(cube.ones);
            continue;
        }
        const std::int32_t g = bitCount(cube.dashes);
        const std::int32_t group = bitCount(cube.ones);
        entries.push_back(
            OrderEntry{sortKey(layout, g, group, lastPosition(index, cube.ones)), cube});
    }
    std::vector<MaskCube>().swap(primes);
    return entries;
}

// The entries of every prime, the primes of generation 0 last.
std::vector<OrderEntry> sortedEntries(const InputIndex& index, const KeyLayout& layout,
                                      std::vector<MaskCube>& primes, WorkMeter& meter)
{
    std::vector<std::uint32_t> pointPrimes;
    std::vector<OrderEntry> entries = dashedEntries(index, layout, primes, pointPrimes);
    radixSort(
        entries, [](const OrderEntry& entry) { return entry.key; },
        layout.positionBits + RANK_BITS);
    tickMeter(meter, static_cast<std::int64_t>(entries.size()));
    orderTies(index, entries, meter);
    std::vector<OrderEntry> points = pointEntries(index, layout, pointPrimes);
    if (entries.empty()) {
        return points;
    }
    entries.insert(entries.end(), points.begin(), points.end());
    return entries;
}

} // namespace

std::vector<MaskCube> reportOrder(InputIndex& index, std::vector<MaskCube> primes, WorkMeter& meter)
{
    buildTable(index, primes.size());
    tickMeter(meter, static_cast<std::int64_t>(primes.size()));
    const std::vector<OrderEntry> entries =
        sortedEntries(index, keyLayout(index.byPoint.size()), primes, meter);
    std::vector<MaskCube> ordered;
    ordered.reserve(entries.size());
    for (const OrderEntry& entry : entries) {
        ordered.push_back(entry.cube);
    }
    return ordered;
}
