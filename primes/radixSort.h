#pragma once

// Internal to primes/: a stable least-significant-digit radix sort of
// records by an unsigned key of up to 64 bits, 11 bits a pass. The counts of
// every digit come from one read of the records, and a digit that is the
// same for every record costs no pass; records in order already cost one
// read. A few records are sorted by merging instead: the counts of one pass
// alone are 2048 words to clear and add up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr std::uint32_t RADIX_BITS = 11;
constexpr std::uint32_t RADIX_BUCKETS = std::uint32_t{1} << RADIX_BITS;

// Up to this many records a merge sort takes fewer steps than the counts.
constexpr std::size_t RADIX_MIN_RECORDS = 256;

template <typename Record, typename KeyOf>
void radixSort(std::vector<Record>& records, KeyOf keyOf, std::uint32_t keyBits)
{
    const auto inOrder = [&](const Record& a, const Record& b) { return keyOf(a) <= keyOf(b); };
    if (std::adjacent_find(records.begin(), records.end(), std::not_fn(inOrder)) == records.end()) {
        return; // sorted already, as input numbers often are
    }
    if (records.size() <= RADIX_MIN_RECORDS) {
        std::stable_sort(records.begin(), records.end(),
                         [&](const Record& a, const Record& b) { return keyOf(a) < keyOf(b); });
        return;
    }
    const std::uint32_t passes = (keyBits + RADIX_BITS - 1u) / RADIX_BITS;
    std::vector<std::size_t> starts(static_cast<std::size_t>(passes) * RADIX_BUCKETS, 0u);
    for (const Record& record : records) {
        const std::uint64_t key = keyOf(record);
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            ++starts[pass * RADIX_BUCKETS + ((key >> (pass * RADIX_BITS)) & (RADIX_BUCKETS - 1u))];
        }
    }
    std::vector<Record> other(records.size());
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        std::size_t* const start = &starts[pass * RADIX_BUCKETS];
        if (std::find(start, start + RADIX_BUCKETS, records.size()) != start + RADIX_BUCKETS) {
            continue; // one digit for all: nothing moves
        }
        std::size_t total = 0;
        for (std::uint32_t bucket = 0; bucket < RADIX_BUCKETS; ++bucket) {
            const std::size_t count = start[bucket];
            start[bucket] = total;
            total += count;
        }
        const std::uint32_t shift = pass * RADIX_BITS;
        for (const Record& record : records) {
            other[start[(keyOf(record) >> shift) & (RADIX_BUCKETS - 1u)]++] = record;
        }
        records.swap(other);
    }
}
