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

#include <algorithm>

namespace
{

// Input positions fit in 31 bits; generation and group in the bits above.
constexpr std::uint32_t POSITION_BITS = 31;
constexpr std::uint32_t LARGEST_POSITION = 0x7FFFFFFFu;
constexpr std::uint32_t KEY_BITS = POSITION_BITS + 11; // (32 - g) * 33 + (32 - group) < 2^11

// Where a dense table of point numbers pays: at most this many entries per point.
constexpr std::size_t TABLE_ENTRIES_PER_POINT = 16;
constexpr std::int32_t TABLE_MAX_WIDTH = 24;

struct OrderEntry {
    std::uint64_t key;
    std::uint32_t prime; // index into the engine's primes
};

std::int32_t bitCount(std::uint32_t bits)
{
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    return static_cast<std::int32_t>((bits * 0x01010101u) >> 24);
}

void readTerms(const ProblemDescription* description, const TermNode* head,
               std::vector<std::uint64_t>& keyed)
{
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        if (node->cube == nullptr) {
            continue; // a node without a cube takes no part
        }
        const std::uint64_t ones = masksFromCube(description->inputCount, node->cube).ones;
        keyed.push_back((ones << 32) | static_cast<std::uint64_t>(keyed.size()));
    }
}

void buildTable(InputIndex& index)
{
    const std::size_t size = std::size_t{1} << static_cast<std::uint32_t>(index.width);
    if (index.width > TABLE_MAX_WIDTH || size > TABLE_ENTRIES_PER_POINT * index.points.size()) {
        return;
    }
    index.table.assign(size, -1);
    for (std::size_t point = 0; point < index.points.size(); ++point) {
        index.table[index.points[point]] = static_cast<std::int32_t>(point);
    }
}

// The number of the point whose mask is given; the mask is a point.
std::int32_t pointNumber(const InputIndex& index, std::uint32_t mask)
{
    if (!index.table.empty()) {
        return index.table[mask];
    }
    const auto found = std::lower_bound(index.points.begin(), index.points.end(), mask);
    return static_cast<std::int32_t>(found - index.points.begin());
}

// P0: the input position of the last input term whose mask is given.
std::uint32_t lastPosition(const InputIndex& index, std::uint32_t mask)
{
    const std::size_t point = static_cast<std::size_t>(pointNumber(index, mask));
    return static_cast<std::uint32_t>(
        index.byPoint[static_cast<std::size_t>(index.runStart[point + 1]) - 1u]);
}

// The zigzag from the median, 0-based: for g = 2m + 1 it is m, m + 1, m - 1,
// m + 2, m - 2, ..., 2m, 0; for g = 2m the one for 2m - 1, then 2m - 1.
std::vector<std::int32_t> zigzagOrder(std::int32_t g)
{
    const std::int32_t middle = (g % 2 == 1 ? g : g - 1) / 2;
    std::vector<std::int32_t> order{middle};
    for (std::int32_t step = 1; step <= middle; ++step) {
        order.push_back(middle + step);
        order.push_back(middle - step);
    }
    if (g % 2 == 0) {
        order.push_back(g - 1);
    }
    return order;
}

std::uint64_t sortKey(std::int32_t g, std::int32_t group, std::uint32_t position)
{
    const std::uint64_t rank = static_cast<std::uint64_t>((32 - g) * 33 + (32 - group));
    // Odd generations run descending.
    const std::uint32_t directed = g % 2 == 1 ? LARGEST_POSITION - position : position;
    return (rank << POSITION_BITS) | directed;
}

void addEntries(const InputIndex& index, const std::vector<MaskCube>& primes,
                std::vector<OrderEntry>& entries)
{
    for (std::size_t prime = 0; prime < primes.size(); ++prime) {
        const MaskCube cube = primes[prime];
        const std::int32_t g = bitCount(cube.dashes);
        const std::int32_t group = bitCount(cube.ones);
        const std::uint32_t number = static_cast<std::uint32_t>(prime);
        if (g > 0) {
            entries.push_back(
                OrderEntry{sortKey(g, group, lastPosition(index, cube.ones)), number});
            continue;
        }
        // Generation 0: once per input copy, in input order.
        const std::size_t point = static_cast<std::size_t>(pointNumber(index, cube.ones));
        for (std::int32_t entry = index.runStart[point]; entry < index.runStart[point + 1];
             ++entry) {
            const std::uint32_t position =
                static_cast<std::uint32_t>(index.byPoint[static_cast<std::size_t>(entry)]);
            entries.push_back(OrderEntry{sortKey(0, group, position), number});
        }
    }
}

// (u[pi(1)], ..., u[pi(g)]) of a cube of generation g >= 1.
std::vector<std::uint32_t> neighbourKey(const InputIndex& index, MaskCube cube,
                                        const std::vector<std::int32_t>& zigzag)
{
    std::vector<std::uint32_t> neighbours;
    for (std::uint32_t dashes = cube.dashes; dashes != 0u; dashes &= dashes - 1u) {
        const std::uint32_t lowest = dashes & (0u - dashes);
        neighbours.push_back(lastPosition(index, cube.ones | lowest));
    }
    std::sort(neighbours.begin(), neighbours.end());
    std::vector<std::uint32_t> key;
    for (const std::int32_t place : zigzag) {
        key.push_back(neighbours[static_cast<std::size_t>(place)]);
    }
    return key;
}

// Entries first to last that share a 0-corner: in the order of their
// neighbour keys, descending in odd generations.
void orderSharedCorner(const InputIndex& index, const std::vector<MaskCube>& primes,
                       OrderEntry* first, OrderEntry* last)
{
    const std::int32_t g = bitCount(primes[first->prime].dashes);
    const std::vector<std::int32_t> zigzag = zigzagOrder(g);
    std::vector<std::pair<std::vector<std::uint32_t>, OrderEntry>> keyed;
    for (OrderEntry* entry = first; entry != last; ++entry) {
        keyed.emplace_back(neighbourKey(index, primes[entry->prime], zigzag), *entry);
    }
    std::sort(keyed.begin(), keyed.end(), [g](const auto& a, const auto& b) {
        return g % 2 == 1 ? b.first < a.first : a.first < b.first;
    });
    for (const auto& pair : keyed) {
        *first++ = pair.second;
    }
}

void orderTies(const InputIndex& index, const std::vector<MaskCube>& primes,
               std::vector<OrderEntry>& entries)
{
    std::size_t start = 0;
    while (start < entries.size()) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end].key == entries[start].key) {
            ++end;
        }
        if (end - start > 1u && primes[entries[start].prime].dashes != 0u) {
            orderSharedCorner(index, primes, entries.data() + start, entries.data() + end);
        }
        start = end;
    }
}

} // namespace

InputIndex makeInputIndex(const ProblemDescription* description)
{
    InputIndex index;
    const std::int32_t n = description->inputCount;
    index.width = n < 0 ? 0 : (n > 32 ? 32 : n);
    std::vector<std::uint64_t> keyed;
    readTerms(description, description->minterms, keyed);
    readTerms(description, description->dontCares, keyed);
    // Stable, so that the copies of one mask stay in input order.
    radixSort(
        keyed, [](std::uint64_t key) { return key >> 32; },
        static_cast<std::uint32_t>(index.width));
    index.byPoint.reserve(keyed.size());
    for (const std::uint64_t key : keyed) {
        const std::uint32_t mask = static_cast<std::uint32_t>(key >> 32);
        if (index.points.empty() || index.points.back() != mask) {
            index.points.push_back(mask);
            index.runStart.push_back(static_cast<std::int32_t>(index.byPoint.size()));
        }
        index.byPoint.push_back(static_cast<std::int32_t>(key & 0xFFFFFFFFu));
    }
    index.runStart.push_back(static_cast<std::int32_t>(index.byPoint.size()));
    buildTable(index);
    return index;
}

void pushPrimesInReportOrder(ProblemDescription* description, const InputIndex& index,
                             const std::vector<MaskCube>& primes)
{
    std::vector<OrderEntry> entries;
    entries.reserve(primes.size());
    addEntries(index, primes, entries);
    radixSort(
        entries, [](const OrderEntry& entry) { return entry.key; }, KEY_BITS);
    orderTies(index, primes, entries);
    // Pushed at the head, so the last entry goes first.
    for (std::size_t entry = entries.size(); entry-- > 0;) {
        Cube* const cube = makeCube(description->wordCount);
        const MaskCube prime = primes[entries[entry].prime];
        cubeFromMasks(description->inputCount, description->wordCount,
                      CubeMasks{prime.ones, prime.dashes}, cube);
        TermNode* const node = makeTermNode(cube);
        node->next = description->primes;
        description->primes = node; // primes owns it now
        ++description->primeCount;
    }
}
