#pragma once

// Internal to primes/: a stable least-significant-digit radix sort of
// records by an unsigned key of up to 64 bits, in passes of at most 11 bits
// (a key of 16 bits takes two passes of 8). The counts of every digit come
// from one read of the records, and a digit that is the same for every
// record costs no pass; records in order already cost one read. A few
// records are sorted by insertion instead: the counts of one pass alone are
// up to 2048 words to clear and add up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::uint32_t RADIX_BITS = 11;

// Up to this many records an insertion sort takes fewer steps than the
// counts (about n * n / 4 moves against thousands of counts).
constexpr std::size_t RADIX_MIN_RECORDS = 64;

// Records of a pass between two calls of the caller's afterSlice: a few
// hundred microseconds of moves.
constexpr std::size_t RADIX_SLICE = std::size_t{1} << 16;

// Sorts a few records by keyOf(record), stably and without allocating
// (std::stable_sort would take a buffer, and quietly do without it when
// memory runs out).
template <typename Record, typename KeyOf>
void insertionSort(std::vector<Record>& records, KeyOf keyOf)
{
    for (std::size_t next = 1; next < records.size(); ++next) {
        const Record record = records[next];
        std::size_t place = next;
        for (; place > 0 && keyOf(record) < keyOf(records[place - 1u]); --place) {
            records[place] = records[place - 1u];
        }
        records[place] = record;
    }
}

// Calls work(from, to) on the slices of [0, count), then afterSlice with
// the slice's size.
template <typename AfterSlice, typename Work>
void inSlices(std::size_t count, AfterSlice& afterSlice, Work work)
{
    for (std::size_t from = 0; from < count; from += RADIX_SLICE) {
        const std::size_t to = count - from > RADIX_SLICE ? from + RADIX_SLICE : count;
        work(from, to);
        afterSlice(to - from);
    }
}

// Whether records are in order by keyOf already, read in slices.
template <typename Record, typename KeyOf, typename AfterSlice>
bool inOrderAlready(const std::vector<Record>& records, KeyOf keyOf, AfterSlice& afterSlice)
{
    bool inOrder = true;
    const std::size_t pairs = records.empty() ? 0u : records.size() - 1u;
    inSlices(pairs, afterSlice, [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from + 1u; inOrder && at <= to; ++at) {
            inOrder = keyOf(records[at - 1u]) <= keyOf(records[at]);
        }
    });
    return inOrder;
}

// Sorts records by keyOf(record), which has at most keyBits bits, calling
// afterPass(records) after every RADIX_SLICE records of each pass over them.
template <typename Record, typename KeyOf, typename AfterPass>
void radixSort(std::vector<Record>& records, KeyOf keyOf, std::uint32_t keyBits,
               AfterPass afterPass)
{
    if (keyBits == 0u || inOrderAlready(records, keyOf, afterPass)) {
        return; // sorted already, as input numbers often are
    }
    if (records.size() <= RADIX_MIN_RECORDS) {
        insertionSort(records, keyOf);
        return;
    }
    const std::uint32_t passes = (keyBits + RADIX_BITS - 1u) / RADIX_BITS;
    const std::uint32_t digitBits = (keyBits + passes - 1u) / passes;
    const std::size_t buckets = std::size_t{1} << digitBits;
    const std::size_t digitMask = buckets - 1u;
    std::vector<std::size_t> starts(passes * buckets, 0u);
    inSlices(records.size(), afterPass, [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            const std::uint64_t key = keyOf(records[at]);
            for (std::uint32_t pass = 0; pass < passes; ++pass) {
                ++starts[pass * buckets +
                         (static_cast<std::size_t>(key >> (pass * digitBits)) & digitMask)];
            }
        }
    });
    std::vector<Record> buffer;
    buffer.reserve(records.size());
    inSlices(records.size(), afterPass, [&](std::size_t, std::size_t to) { buffer.resize(to); });
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        std::size_t* const start = &starts[pass * buckets];
        if (std::find(start, start + buckets, records.size()) != start + buckets) {
            continue; // one digit for all: nothing moves
        }
        std::size_t total = 0;
        for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
            const std::size_t count = start[bucket];
            start[bucket] = total;
            total += count;
        }
        const std::uint32_t shift = pass * digitBits;
        inSlices(records.size(), afterPass, [&](std::size_t from, std::size_t to) {
            for (std::size_t at = from; at < to; ++at) {
                const Record record = records[at];
                buffer[start[static_cast<std::size_t>(keyOf(record) >> shift) & digitMask]++] =
                    record;
            }
        });
        records.swap(buffer);
    }
}

// radixSort with nothing to do between passes.
template <typename Record, typename KeyOf>
void radixSort(std::vector<Record>& records, KeyOf keyOf, std::uint32_t keyBits)
{
    radixSort(records, keyOf, keyBits, [](std::size_t) {});
}
