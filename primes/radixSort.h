#pragma once

// Internal to primes/: a stable least-significant-digit radix sort of
// records by an unsigned key of up to 64 bits, 11 bits a pass. A pass whose
// digit is the same for every record is skipped, so keys with few distinct
// high bits cost only the passes they need.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::uint32_t RADIX_BITS = 11;

template <typename Record, typename KeyOf>
void radixSort(std::vector<Record>& records, KeyOf keyOf, std::uint32_t keyBits)
{
    constexpr std::uint32_t buckets = std::uint32_t{1} << RADIX_BITS;
    std::vector<Record> other(records.size());
    std::vector<std::size_t> starts(buckets);
    for (std::uint32_t shift = 0; shift < keyBits; shift += RADIX_BITS) {
        std::fill(starts.begin(), starts.end(), std::size_t{0});
        for (const Record& record : records) {
            ++starts[(keyOf(record) >> shift) & (buckets - 1u)];
        }
        if (std::find(starts.begin(), starts.end(), records.size()) != starts.end()) {
            continue; // one digit for all: nothing moves
        }
        std::size_t total = 0;
        for (std::size_t& start : starts) {
            const std::size_t count = start;
            start = total;
            total += count;
        }
        for (const Record& record : records) {
            other[starts[(keyOf(record) >> shift) & (buckets - 1u)]++] = record;
        }
        records.swap(other);
    }
}
